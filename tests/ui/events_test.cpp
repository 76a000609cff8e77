/*
 * Drives the UI with simulated mouse, touch and keyboard input and checks which control answers.
 * Input goes from the world's Input through a stepped frame to the control that is hit, where a
 * button raises a counter local to the test. Press, MoveTo, Release and Tap are the fixture's
 * gestures; tests that write touches to W().input directly step frames themselves before they
 * expect a click. Hover and cover queries are asked without stepping a frame after the change they
 * look at.
 */
#include <algorithm>

#include "ui_fixture.h"

#include "engine/core/log.h"
#include "engine/ui/input_field.h"

namespace hideout::test {
namespace {

using UiEvents = UiTest;

// At 1080 x 1920 one canvas unit is one pixel and the canvas centre is (540, 960).
constexpr vec2 kMid{540, 960};

// A click needs press and release on one control; what the pointer crosses in between does not
// count.
TEST_F(UiEvents, APressAndReleaseOnTheSameButtonIsOneClickAndDraggingOffCancelsIt) {
    SetScreen(1080, 1920);
    Canvas* canvas = MakeCanvas();
    int clicks = 0, otherClicks = 0;
    MakeButton("ok", canvas, {0, 0}, {200, 100}, &clicks);
    MakeButton("other", canvas, {0, -300}, {200, 100}, &otherClicks);

    Press(kMid);
    EXPECT_EQ(clicks, 0) << "a click needs the release";
    Release();
    EXPECT_EQ(clicks, 1);

    Press(kMid);
    // Canvas y grows upward and window y downward, so the button at canvas y -300 is at window y
    // 1260.
    MoveTo(kMid + vec2(0, 300));  // onto the other button
    Release();
    EXPECT_EQ(clicks, 1) << "released elsewhere: no click";
    EXPECT_EQ(otherClicks, 0) << "a release alone is not a click";

    Press(kMid + vec2(0, 300));
    MoveTo(kMid + vec2(500, 0));
    MoveTo(kMid + vec2(0, 300));  // back over it before letting go
    Release();
    EXPECT_EQ(otherClicks, 1);
}

TEST_F(UiEvents, TheTopMostTargetGetsThePressByCanvasOrderThenLaterSibling) {
    SetScreen(1080, 1920);
    // Created first, so creation order would put it below Low; its sortingOrder is what puts it on
    // top.
    Canvas* high = MakeCanvas(10, "High");
    Canvas* low = MakeCanvas(0, "Low");  // created later but sorted below
    int underneath = 0, onTop = 0, cover = 0;
    MakeButton("underneath", low, {0, 0}, {300, 300}, &underneath);
    MakeButton("onTop", low, {0, 0}, {300, 300}, &onTop);  // later sibling draws over the first
    MakeButton("cover", high, {0, 0}, {100, 100}, &cover);

    Tap(kMid);
    EXPECT_EQ(cover, 1) << "higher sorting order wins";
    // x 660 is past the cover, which ends at 590, and within the low buttons, which end at 690.
    // The blocker added later spans 635 to 685, around the same point.
    Tap(kMid + vec2(120, 0));  // outside the cover, inside both low buttons
    EXPECT_EQ(onTop, 1) << "later sibling is on top";
    EXPECT_EQ(underneath, 0);

    // Re-ordering the canvases re-orders the hits.
    high->sortingOrder = -1;
    Tap(kMid);
    EXPECT_EQ(onTop, 2);
    EXPECT_EQ(cover, 1);

    // A plain image on top without a handler still takes the press (and blocks what is below)...
    RectTransform* blocker = MakeRect("blocker", low, {120, 0}, {50, 50});
    Image* image = blocker->GetGameObject()->AddComponent<Image>();
    image->color.a = 0.0f;  // even fully transparent
    Tap(kMid + vec2(120, 0));
    EXPECT_EQ(onTop, 2);
    // ...unless it is not a raycast target.
    image->raycastTarget = false;
    Tap(kMid + vec2(120, 0));
    EXPECT_EQ(onTop, 3);
}

TEST_F(UiEvents, PressesOnAChildImageOrLabelReachTheButtonAbove) {
    SetScreen(1080, 1920);
    Canvas* canvas = MakeCanvas();
    int clicks = 0;
    Button* b = MakeButton("play", canvas, {0, 0}, {400, 200}, &clicks);
    RectTransform* icon = MakeRect("icon", b, {-100, 0}, {80, 80});
    // The icon and the label lie over the button, so a press can hit them first and has to be
    // passed up the parents to the button. The taps at x 440 and 590 land on one each.
    icon->GetGameObject()->AddComponent<Image>();
    RectTransform* label = MakeRect("label", b, {50, 0}, {200, 80});
    label->GetGameObject()->AddComponent<Text>()->text = "PLAY";
    Tap(kMid + vec2(-100, 0));
    Tap(kMid + vec2(50, 0));
    EXPECT_EQ(clicks, 2);
}

TEST_F(UiEvents, DisabledButtonsAndNonInteractableGroupsGiveNoClicksButStillCoverThePointer) {
    SetScreen(1080, 1920);
    Canvas* canvas = MakeCanvas();
    int clicks = 0;
    Button* b = MakeButton("buy", canvas, {0, 0}, {200, 200}, &clicks);
    b->interactable = false;
    Tap(kMid);
    EXPECT_EQ(clicks, 0);
    // A disabled button refuses presses, from the pointer and from Press() alike, yet still counts
    // as being under the pointer.
    W().input.MovePointer(kMid);
    EXPECT_TRUE(Ui().IsPointerOverGameObject());
    EXPECT_FALSE(b->Press());

    b->interactable = true;
    // The group is on the canvas object, above the button, and overrides the button's own
    // interactable flag, which is true again.
    CanvasGroup* group = canvas->GetGameObject()->AddComponent<CanvasGroup>();
    group->interactable = false;
    Tap(kMid);
    EXPECT_EQ(clicks, 0);
    group->interactable = true;
    Tap(kMid);
    EXPECT_EQ(clicks, 1);
}

TEST_F(UiEvents, AHiddenGroupThatBlocksNoRaycastsLetsPressesThroughToWhatIsBelow) {
    SetScreen(1080, 1920);
    Canvas* canvas = MakeCanvas();
    int below = 0, panelClicks = 0;
    MakeButton("below", canvas, {0, 0}, {300, 300}, &below);
    RectTransform* panel = MakeRect("panel", canvas, {0, 0}, {1080, 1920});
    CanvasGroup* group = panel->GetGameObject()->AddComponent<CanvasGroup>();
    // Same place and size as "below" but under a later sibling, so it takes the press while the
    // panel is shown.
    MakeButton("panelButton", panel, {0, 0}, {300, 300}, &panelClicks);
    // The whole list of visible buttons follows the same rule as the search by name.
    std::vector<Button*> visible;
    // Sorted, so the checks depend on which buttons are found and not on their order. The vector
    // is reused between calls and must hold just the latest answer.
    auto visibleNames = [&] {
        Ui().VisibleButtons(W(), visible);
        std::vector<std::string> names;
        for (Button* b : visible) names.push_back(b->GetGameObject()->name);
        std::sort(names.begin(), names.end());
        return names;
    };

    Tap(kMid);
    EXPECT_EQ(panelClicks, 1);
    EXPECT_NE(Ui().FindVisibleButton(W(), "panelButton"), nullptr);
    EXPECT_EQ(visibleNames(), (std::vector<std::string>{"below", "panelButton"}));

    group->alpha = 0.0f;
    group->blocksRaycasts = false;
    Tap(kMid);
    EXPECT_EQ(panelClicks, 1);
    EXPECT_EQ(below, 1);
    EXPECT_EQ(Ui().FindVisibleButton(W(), "panelButton"), nullptr);
    EXPECT_EQ(visibleNames(), (std::vector<std::string>{"below"}));
    // A button that is not visible cannot be pressed by name either, and the call reports false;
    // the second call takes no world and reaches the visible one.
    EXPECT_FALSE(Ui().PressButtonNamed(W(), "panelButton"));
    EXPECT_TRUE(Ui().PressButtonNamed("below"));
    EXPECT_EQ(below, 2);

    // Out of the hierarchy entirely: not found either.
    group->alpha = 1.0f;
    // Both settings are put back, so the inactive panel alone explains why the button is missing.
    group->blocksRaycasts = true;
    panel->GetGameObject()->SetActive(false);
    EXPECT_EQ(Ui().FindVisibleButton(W(), "panelButton"), nullptr);
    EXPECT_EQ(visibleNames(), (std::vector<std::string>{"below"}));
}

// A touch at a button's middle reaches it only when nothing that takes touches lies over it
// there: a later sibling, or a canvas drawn above.
TEST_F(UiEvents, ATouchReachesAButtonOnlyWhenNothingCoversItsMiddle) {
    SetScreen(1080, 1920);
    Canvas* canvas = MakeCanvas();
    MakeButton("play", canvas, {0, 0}, {300, 200}, nullptr);
    EXPECT_EQ(Ui().CheckTouch(W(), "nothing").button, nullptr);
    auto check = Ui().CheckTouch(W(), "play");
    ASSERT_NE(check.button, nullptr);
    EXPECT_TRUE(check.reached);
    EXPECT_EQ(check.covering, nullptr);

    RectTransform* see = MakeRect("glass", canvas, {0, 0}, {1080, 1920});  // drawn, takes no touch
    see->GetGameObject()->AddComponent<Image>()->raycastTarget = false;
    EXPECT_TRUE(Ui().CheckTouch(W(), "play").reached);

    // The card covers canvas y -50 to 150, which includes the button's middle at 0; moved to 300
    // it covers 200 to 400, above the button's top edge at 100.
    RectTransform* card = MakeRect("card", canvas, {0, 50}, {600, 200});  // over the middle
    card->GetGameObject()->AddComponent<Image>();
    check = Ui().CheckTouch(W(), "play");
    EXPECT_NE(check.button, nullptr) << "still visible, only covered";
    EXPECT_FALSE(check.reached);
    EXPECT_EQ(check.covering, card->GetGameObject());
    card->anchoredPosition = {0, 300};  // clear of the middle again
    EXPECT_TRUE(Ui().CheckTouch(W(), "play").reached);

    // The shade is on another canvas than the button, and the sorting order of 100 puts it over
    // the button.
    Canvas* top = MakeCanvas(100, "Overlay");
    RectTransform* shade = MakeRect("shade", top, {0, 0}, {1080, 1920});
    shade->GetGameObject()->AddComponent<Image>();
    check = Ui().CheckTouch(W(), "play");
    EXPECT_FALSE(check.reached);
    EXPECT_EQ(check.covering, shade->GetGameObject());
}

TEST_F(UiEvents, PointerOverAControlIsAnsweredForTheMouseAndForEachTouch) {
    SetScreen(540, 960);
    Canvas* canvas = MakeCanvas();
    MakeButton("corner", canvas, {0, 0}, {200, 200}, nullptr)
        ->GetGameObject()
        ->GetComponent<RectTransform>()
        ->SetAnchored({0, 1}, {0, 0}, {200, 200});  // top-left 100 x 100 pixels
    // At half a pixel per unit the button covers x and y from 0 to 100.
    W().input.MovePointer({50, 50});
    EXPECT_TRUE(Ui().IsPointerOverUi());
    W().input.MovePointer({150, 50});
    EXPECT_FALSE(Ui().IsPointerOverUi());

    W().input.SetTouch(3, {20, 20}, true);
    W().input.SetTouch(7, {400, 800}, true);
    EXPECT_TRUE(Ui().IsPointerOverUi(3));
    EXPECT_FALSE(Ui().IsPointerOverUi(7));
    EXPECT_FALSE(Ui().IsPointerOverUi(99));
    // The mouse was left at (150, 50), off the button, so the true answer comes from touch 3.
    EXPECT_TRUE(Ui().IsPointerOverUi()) << "any touch counts for the primary pointer";
}

TEST_F(UiEvents, ButtonShowsThePressedLookWhileHeldAndTheDisabledLookWhenNotInteractable) {
    SetScreen(1080, 1920);
    Canvas* canvas = MakeCanvas();
    Button* b = MakeButton("b", canvas, {0, 0}, {200, 200}, nullptr);
    // With no fade the tint reaches its target in the single frame stepped after each change.
    b->colors.fadeDuration = 0.0f;
    Graphic* g = b->GetGameObject()->GetComponent<Image>();
    Press(kMid);
    StepFrames(1);
    EXPECT_EQ(b->CurrentState(), Selectable::State::Pressed);
    EXPECT_NEAR(g->transitionTint.r, b->colors.pressedColor.r, 1e-5f);
    Release();
    StepFrames(1);
    EXPECT_NEAR(g->transitionTint.r, b->colors.highlightedColor.r, 1e-5f) << "mouse still hovers";
    b->interactable = false;
    StepFrames(1);
    EXPECT_NEAR(g->transitionTint.a, b->colors.disabledColor.a, 1e-5f);

    // With a fade the tint moves over fadeDuration of unscaled time.
    b->interactable = true;
    b->colors.fadeDuration = 0.1f;
    // Off the button, so the tint heads for the normal colour at full alpha and not for the
    // highlighted one.
    W().input.MovePointer({0, 0});
    StepFrames(1);
    // One frame of 1/60 s is a sixth of the 0.1 s fade; the ten that follow bring it to about 0.18
    // s, past the end.
    EXPECT_LT(g->transitionTint.a, 1.0f);
    StepFrames(10);
    EXPECT_NEAR(g->transitionTint.a, 1.0f, 1e-5f);
}

TEST_F(UiEvents, TouchesPressDifferentControlsAtOnce) {
    SetScreen(1080, 1920);
    Canvas* canvas = MakeCanvas();
    int left = 0, right = 0;
    MakeButton("left", canvas, {-300, 0}, {200, 200}, &left);
    MakeButton("right", canvas, {300, 0}, {200, 200}, &right);
    // The second touch goes down while the first is still held, and the first lifts while the
    // second is held. Each id must keep its own pressed button, or the first release would click
    // the wrong one or end both.
    W().input.SetTouch(1, kMid + vec2(-300, 0), true);
    StepFrames(1);
    W().input.SetTouch(2, kMid + vec2(300, 0), true);
    StepFrames(1);
    W().input.SetTouch(1, kMid + vec2(-300, 0), false);
    StepFrames(1);
    EXPECT_EQ(left, 1);
    EXPECT_EQ(right, 0);
    W().input.SetTouch(2, kMid + vec2(300, 0), false);
    StepFrames(1);
    EXPECT_EQ(right, 1);
}

TEST_F(UiEvents, ADestroyedButtonIsSafeToReleaseOn) {
    SetScreen(1080, 1920);
    Canvas* canvas = MakeCanvas();
    int clicks = 0;
    Button* b = MakeButton("gone", canvas, {0, 0}, {200, 200}, &clicks);
    Press(kMid);
    // Destroyed between press and release, so what the UI remembers of the pressed control must
    // not lead to a click.
    W().Destroy(b->GetGameObject());
    Release();
    StepFrames(1);
    EXPECT_EQ(clicks, 0);
}

TEST_F(UiEvents, InputFieldTakesFocusOnPressFiltersTypingAndEndsOnEnterOrAPressElsewhere) {
    SetScreen(1080, 1920);
    Canvas* canvas = MakeCanvas();
    RectTransform* rt = MakeRect("level", canvas, {0, 0}, {400, 100});
    rt->GetGameObject()->AddComponent<Image>();
    InputField* field = rt->GetGameObject()->AddComponent<InputField>();
    RectTransform* textRt = CreateUiObject(W(), "Text", rt);
    textRt->StretchToParent();
    field->textComponent = textRt->GetGameObject()->AddComponent<Text>();
    RectTransform* phRt = CreateUiObject(W(), "Placeholder", rt);
    Text* placeholder = phRt->GetGameObject()->AddComponent<Text>();
    placeholder->text = "Level...";
    field->placeholder = placeholder;
    field->contentType = InputField::ContentType::IntegerNumber;
    std::vector<std::string> ended, changed;
    field->onEndEdit.Subscribe([&](const std::string& s) { ended.push_back(s); });
    field->onValueChanged.Subscribe([&](const std::string& s) { changed.push_back(s); });
    StepFrames(1);
    EXPECT_TRUE(placeholder->Enabled());

    Frame([](Input& in) { in.AddText("12"); });  // not focused yet: ignored
    EXPECT_EQ(field->GetText(), "");

    Press(kMid);
    ASSERT_TRUE(field->IsFocused()) << "focus comes with the press";
    Release();
    EXPECT_EQ(Ui().FocusedInputField(), field);
    // The filter works by character: '4' and '2' pass, 'a' is dropped, and the frame's text is
    // reported as one change.
    Frame([](Input& in) { in.AddText("4a2"); });
    EXPECT_EQ(field->GetText(), "42") << "letters are dropped from an integer field";
    EXPECT_FALSE(placeholder->Enabled());
    Frame([](Input& in) { in.SetKey(Key::Backspace, true); });
    Frame([](Input& in) { in.SetKey(Key::Backspace, false); });
    EXPECT_EQ(field->GetText(), "4");
    // Text and Enter arrive in one frame; the 7 must go in before the edit ends, so that onEndEdit
    // reports 47 and not 4.
    Frame([](Input& in) {
        in.AddText("7");
        in.SetKey(Key::Enter, true);
    });
    Frame([](Input& in) { in.SetKey(Key::Enter, false); });
    EXPECT_FALSE(field->IsFocused());
    ASSERT_EQ(ended.size(), 1u);
    EXPECT_EQ(ended[0], "47");
    EXPECT_EQ(changed, (std::vector<std::string>{"42", "4", "47"})) << "one change per frame of typing";
    EXPECT_EQ(field->textComponent->text, "47") << "no caret once the edit ended";

    Tap(kMid);
    ASSERT_TRUE(field->IsFocused());
    // Losing focus ends the edit too, and onEndEdit fires although the text is unchanged.
    Tap({10, 10});  // empty space
    EXPECT_FALSE(field->IsFocused());
    EXPECT_EQ(ended.size(), 2u);

    field->contentType = InputField::ContentType::Standard;
    // The standard type takes letters, which the integer type dropped, and SetText works without
    // focus.
    field->SetText("abc");
    EXPECT_EQ(field->GetText(), "abc");
    field->onEndEdit.Clear();  // the handlers capture this test's locals
    field->onValueChanged.Clear();
}

}  // namespace
}  // namespace hideout::test
