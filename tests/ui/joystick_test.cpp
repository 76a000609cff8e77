/*
 * Checks how an on-screen joystick turns pointer drags, touches, keys and a gamepad stick into a
 * direction. The fixture builds a canvas with a touch area, ring, knob and one button, then runs a
 * frame before the test body starts. Tests feed input in window pixels and read the direction
 * back; for a drag it is the knob's offset in canvas units, limited to the radius, times the
 * stick's scale. Window y points down and canvas y up, so vertical signs flip between the two.
 */
#include "ui_fixture.h"

#include "engine/ui/joystick.h"

namespace hideout::test {
namespace {

class UiJoystick : public UiTest {
protected:
    // At 540 x 960 one canvas unit is half a pixel. The touch area is the lower half of the
    // screen; the ring sits at its centre, window pixel (270, 720).
    void SetUp() override {
        UiTest::SetUp();
        SetScreen(540, 960);
        Canvas* canvas = MakeCanvas();
        RectTransform* area = CreateUiObject(W(), "Joystick", canvas);
        area->anchorMin = {0, 0};
        // Anchors are fractions of the parent with y up, so 0 to 0.5 is the lower half. With a
        // zero sizeDelta the area covers exactly window pixels y 480 to 960.
        area->anchorMax = {1, 0.5f};
        area->sizeDelta = {0, 0};
        area->GetGameObject()->AddComponent<Image>()->color = Color(0.0f);  // invisible touch area
        stick = area->GetGameObject()->AddComponent<Joystick>();
        RectTransform* ring = MakeRect("Background", area, {0, 0}, {300, 300});
        ring->GetGameObject()->AddComponent<Image>();
        RectTransform* knob = MakeRect("Handle", ring, {0, 0}, {120, 120});
        knob->GetGameObject()->AddComponent<Image>();
        // The knob is a child of the ring, so its anchored position is directly its offset from
        // the ring's centre.
        stick->background = ring;
        stick->handle = knob;
        int* clicks = &buttonClicks;
        MakeButton("Pause", canvas, {0, 800}, {200, 200}, clicks);  // pixel (270, 80)
        StepFrames(1);
    }
    Joystick* stick = nullptr;
    int buttonClicks = 0;
    const vec2 centre{270, 720};
};

TEST_F(UiJoystick, DraggingTheKnobGivesItsOffsetLimitedToTheRadiusTimesTheScale) {
    struct Case {
        vec2 dragPixels;
        float scale;
        vec2 expected;
    };
    // offset in canvas units = pixels * 2 with y flipped; radius 100
    const Case cases[] = {
        {{25, -25}, 0.01f, {0.5f, 0.5f}},  {{-10, 0}, 0.01f, {-0.2f, 0.0f}},
        {{200, 0}, 0.01f, {1.0f, 0.0f}},    // clamped to the radius
        {{0, 150}, 0.035f, {0.0f, -3.5f}},  // layout scale for a 3.5 ceiling
        {{60, 80}, 0.01f, {0.6f, -0.8f}},   // length 200 units clamped along its direction
    };
    // Each case is a whole press, drag and release, so none inherits an offset. Pixels {60, 80}
    // become units {120, -160}, 200 long; the limit of 100 makes that {60, -80}, and scale 0.01
    // gives {0.6, -0.8}.
    for (const Case& c : cases) {
        stick->scale = c.scale;
        Press(centre);
        EXPECT_TRUE(stick->IsTouched());
        EXPECT_TRUE(stick->IsDraggedByPointer());
        EXPECT_NEAR(glm::length(stick->Direction()), 0.0f, 1e-4f) << "a press on the centre reads zero";
        MoveTo(centre + c.dragPixels);
        EXPECT_NEAR(stick->Horizontal(), c.expected.x, 1e-3f) << c.dragPixels.x << "," << c.dragPixels.y;
        EXPECT_NEAR(stick->Vertical(), c.expected.y, 1e-3f) << c.dragPixels.x << "," << c.dragPixels.y;
        // The knob's travel is in canvas units and does not depend on scale: a {25, -25} drag
        // moves it about 70.7 units, a {200, 0} drag stops at 100.
        EXPECT_NEAR(glm::length(stick->handle->anchoredPosition), std::min(glm::length(c.dragPixels) * 2, 100.0f),
                    1e-2f);
        EXPECT_TRUE(Ui().IsPointerOverUi());
        Release();
        EXPECT_FALSE(stick->IsTouched());
        EXPECT_EQ(stick->Direction(), vec2(0.0f));
        EXPECT_EQ(stick->handle->anchoredPosition, vec2(0.0f));
    }
}

TEST_F(UiJoystick, ADragThatLeavesTheAreaKeepsSteeringUntilReleased) {
    Press(centre);
    MoveTo({270, 100});  // far up, over the pause button
    EXPECT_NEAR(stick->Vertical(), 1.0f, 1e-4f);
    Release();
    EXPECT_EQ(buttonClicks, 0) << "the drag belonged to the joystick";
}

TEST_F(UiJoystick, DynamicModeShowsTheRingWhereThePressLands) {
    stick->mode = Joystick::Mode::Dynamic;
    // The mode has to be set before this call, because the ring is hidden only when the layout is
    // read in dynamic mode.
    stick->Start();  // re-read the layout (hides the ring)
    EXPECT_FALSE(stick->background->GetGameObject()->ActiveSelf());
    const vec2 press(100, 850);
    Press(press);
    ASSERT_TRUE(stick->background->GetGameObject()->ActiveSelf());
    EXPECT_NEAR(stick->background->GetScreenRect().Center().x, press.x, 1e-3f);
    EXPECT_NEAR(stick->background->GetScreenRect().Center().y, press.y, 1e-3f);
    MoveTo(press + vec2(0, 25));
    // The offset counts from the press, not from the area's centre: 25 pixels down are 50 units,
    // half the radius.
    EXPECT_NEAR(stick->Vertical(), -0.5f, 1e-4f);
    Release();
    EXPECT_FALSE(stick->background->GetGameObject()->ActiveSelf());
}

TEST_F(UiJoystick, KeysAndTheGamepadStickFeedTheSameValuesWhenNoFingerIsOnIt) {
    W().input.SetKey(Key::W, true);
    StepFrames(1);
    EXPECT_TRUE(stick->IsTouched());
    EXPECT_NEAR(stick->Vertical(), 1.0f, 1e-5f);
    W().input.SetKey(Key::Right, true);
    StepFrames(1);
    // Two keys together would make (1, 1), so the direction is brought back to length 1, about
    // 0.707 on each axis.
    EXPECT_NEAR(stick->Horizontal(), std::sqrt(0.5f), 1e-4f) << "diagonals are not faster";
    EXPECT_NEAR(stick->Vertical(), std::sqrt(0.5f), 1e-4f);
    W().input.SetKey(Key::W, false);
    W().input.SetKey(Key::Right, false);
    W().input.SetKey(Key::A, true);
    W().input.SetKey(Key::S, true);
    stick->scale = 0.035f;
    StepFrames(1);
    // Radius 100 times 0.035 is 3.5, and the diagonal leaves about -2.47 on each axis.
    EXPECT_NEAR(stick->Horizontal(), -3.5f * std::sqrt(0.5f), 1e-3f) << "full deflection is radius x scale";
    W().input.SetKey(Key::A, false);
    W().input.SetKey(Key::S, false);
    StepFrames(1);
    EXPECT_FALSE(stick->IsTouched());
    EXPECT_EQ(stick->Direction(), vec2(0.0f));

    stick->scale = 0.01f;
    W().input.SetGamepadStick({0.5f, -0.25f});
    StepFrames(1);
    EXPECT_TRUE(stick->IsTouched());
    EXPECT_NEAR(stick->Horizontal(), 0.5f, 1e-4f);
    EXPECT_NEAR(stick->Vertical(), -0.25f, 1e-4f);
    W().input.SetGamepadStick({0.05f, 0.0f});  // drift near the centre
    StepFrames(1);
    // A deflection of 0.05 must read as no touch at all, while the 0.5 above passed through
    // unchanged.
    EXPECT_FALSE(stick->IsTouched());

    // A finger on the stick wins over a held key.
    W().input.SetKey(Key::D, true);
    Press(centre);
    MoveTo(centre + vec2(0, -25));
    // D is still held, so a zero here shows that the finger replaces the key's input and is not
    // added to it.
    EXPECT_NEAR(stick->Horizontal(), 0.0f, 1e-4f);
    EXPECT_NEAR(stick->Vertical(), 0.5f, 1e-4f);
    Release();
    EXPECT_NEAR(stick->Horizontal(), 1.0f, 1e-4f) << "the key takes over again";
}

TEST_F(UiJoystick, OneFingerSteersWhileAnotherPressesAButton) {
    W().input.SetTouch(0, centre, true);
    StepFrames(1);
    // Finger 0 moves 50 pixels, 100 units, to full deflection in the same frame in which finger 1
    // goes down on the button.
    W().input.SetTouch(0, centre + vec2(50, 0), true);
    W().input.SetTouch(1, {270, 80}, true);
    StepFrames(1);
    EXPECT_NEAR(stick->Horizontal(), 1.0f, 1e-4f);
    W().input.SetTouch(1, {270, 80}, false);
    StepFrames(1);
    // The click comes from finger 1 lifting over the button; finger 0 keeps its hold on the stick
    // until it lifts itself.
    EXPECT_EQ(buttonClicks, 1);
    EXPECT_TRUE(stick->IsTouched());
    W().input.SetTouch(0, centre + vec2(50, 0), false);
    StepFrames(1);
    EXPECT_FALSE(stick->IsTouched());
}

}  // namespace
}  // namespace hideout::test
