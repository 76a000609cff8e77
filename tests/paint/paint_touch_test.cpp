// How the painter and the on-screen joystick share the touch in play: a press on a paintable
// panel paints (and does not steer), every other press steers (and does not paint).
#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/physics/box_collider.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/renderer.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/joystick.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"
#include "game/paint/paint_setup.h"
#include "game/paint/paint_touch_area.h"
#include "game/paint/painter.h"
#include "support/test_world.h"

namespace hideout {
namespace {

// Fixture with a 100 x 200 portrait screen, a paintable panel at the origin, a joystick stretched
// over everything and a painter set up for play. The tests tell the two outcomes apart by two
// signs: the renderCount of the painter's camera grows when a stroke is made, and the joystick
// reports whether a pointer is dragging it.
class PaintTouch : public test::TestWorld {
protected:
    void SetUp() override {
        TestWorld::SetUp();
        W().screen.width = 100;
        W().screen.height = 200;
        UiSystem::Get(W());
        Camera* cam = Create("Main Camera")->AddComponent<Camera>();
        cam->GetGameObject()->tag = "MainCamera";
        cam->GetTransform().SetPosition(vec3(0.0f, 0.0f, -6.0f));
        // A 2 x 2 panel straight ahead: about the middle fifth of the screen's width.
        panel_ = Create("Panel");
        panel_->SetLayer(13);
        auto* r = panel_->AddComponent<MeshRenderer>();
        r->mesh = Primitives::Quad(vec2(2.0f));
        r->SetSharedMaterial(Material::Create("Unlit"));
        panel_->AddComponent<BoxCollider>()->size = vec3(2.0f, 2.0f, 0.04f);
        // The play screen's joystick covers the window, as in the game.
        Canvas* screens = CreateCanvas(W(), "Screens", 10);
        RectTransform* area = CreateUiObject(W(), "Joystick", screens);
        area->StretchToParent();
        // Alpha 0 keeps the area invisible while the image still spans the whole window.
        area->GetGameObject()->AddComponent<Image>()->color = Color(1, 1, 1, 0);
        joystick_ = area->GetGameObject()->AddComponent<Joystick>();
        joystick_->mode = Joystick::Mode::Dynamic;
        painter_ = AttachPainter(W(), {panel_}, Color(1, 0, 0, 1));
        // The area comes last because it is made from a finished painter, which in turn needs the
        // panel with its mesh, material and layer in place.
        area_ = EnablePlayPainting(*painter_);
        StepFrames(1);
        strokes_ = painter_->camera->renderCount;
    }

    // Presses at `at`, holds for a frame, drags to `to` for another and releases.
    void PressDragRelease(vec2 at, vec2 to, bool& painted, bool& steered) {
        // The count runs over the camera's whole life, so only its growth during this press says
        // whether the press painted.
        const uint64_t before = painter_->camera->renderCount;
        W().input.SetPointer(at, true);
        StepFrames(1);
        // The joystick has to be asked while the pointer is down, after the press and again after
        // the drag; asking once the release frame has run would be too late.
        steered = joystick_->IsDraggedByPointer();
        W().input.SetPointer(to, true);
        StepFrames(1);
        steered = steered || joystick_->IsDraggedByPointer();
        W().input.SetPointer(to, false);
        StepFrames(1);
        // Compared after the release frame, so a stroke in any of the three frames counts as
        // painting.
        painted = painter_->camera->renderCount > before;
    }

    GameObject* panel_ = nullptr;
    Joystick* joystick_ = nullptr;
    Painter* painter_ = nullptr;
    PaintTouchArea* area_ = nullptr;
    uint64_t strokes_ = 0;
};

TEST_F(PaintTouch, APressOnThePanelPaintsAndEveryOtherPressSteers) {
    // The panel covers roughly 10 pixels either side of the middle (50, 100), so a point 80 pixels
    // away in y is well clear of it.
    const vec2 onPanel(50.0f, 100.0f), offPanel(50.0f, 180.0f);
    EXPECT_TRUE(painter_->IsOverSubject(onPanel));
    EXPECT_FALSE(painter_->IsOverSubject(offPanel));
    struct Case {
        const char* what;
        vec2 press, drag;
        bool paints, steers;
    };
    // The second and fourth cases are the telling ones: the press decides who owns the touch, and
    // dragging across the panel's edge does not hand it over.
    const Case cases[] = {
        {"press on the panel", onPanel, onPanel + vec2(3, 0), true, false},
        {"press on the panel, dragged off it", onPanel, offPanel, true, false},
        {"press beside it", offPanel, offPanel + vec2(0, -5), false, true},
        {"press beside it, dragged over it", offPanel, onPanel, false, true},
    };
    for (const Case& c : cases) {
        bool painted = false, steered = false;
        PressDragRelease(c.press, c.drag, painted, steered);
        EXPECT_EQ(painted, c.paints) << c.what;
        EXPECT_EQ(steered, c.steers) << c.what;
        EXPECT_FALSE(area_->IsPressed()) << c.what << ": released";
    }
}

// Uses a touch with an id of its own instead of the pointer, and a spot that is off the panel's
// middle by a different amount on each axis, so a centred or swapped position would show.
TEST_F(PaintTouch, AStrokeLandsWhereTheTouchThatTookThePanelIs) {
    W().input.SetTouch(3, vec2(52.0f, 104.0f), true);
    StepFrames(1);
    ASSERT_TRUE(area_->IsPressed());
    EXPECT_EQ(area_->PointerPosition(), vec2(52.0f, 104.0f));
    const vec4 rect = painter_->uvSpaceMaterial->GetVector("_BrushUVRect");
    // The rect starts half a brush before the touch, as a fraction of the screen. With a 50 pixel
    // brush that is (52 - 25) / 100 = 0.27 across and (104 - 25) / 200 = 0.395 along y.
    EXPECT_NEAR(rect.x, (52.0f - 25.0f) / 100.0f, 1e-5f);
    EXPECT_NEAR(rect.y, (104.0f - 25.0f) / 200.0f, 1e-5f);
    W().input.SetTouch(3, vec2(52.0f, 104.0f), false);
    StepFrames(1);
    EXPECT_FALSE(area_->IsPressed());
}

TEST_F(PaintTouch, WithoutAJoystickUnderneathThePanelTakesNoPress) {
    // Menus and hidden play screens: the press goes to whatever is there, never to the brush.
    joystick_->GetGameObject()->SetActive(false);
    // Both flags start out as the wrong answer, so a helper that failed to write them could not
    // pass the test.
    bool painted = true, steered = true;
    PressDragRelease(vec2(50.0f, 100.0f), vec2(50.0f, 100.0f), painted, steered);
    EXPECT_FALSE(painted);

    joystick_->GetGameObject()->SetActive(true);
    // As a child stretched over the joystick, the button also covers the panel and is the first
    // thing the press meets.
    RectTransform* button = CreateUiObject(W(), "Button", joystick_->GetGameObject()->GetComponent<RectTransform>());
    button->StretchToParent();
    button->GetGameObject()->AddComponent<Image>();
    int clicks = 0;
    button->GetGameObject()->AddComponent<Button>()->onClick.Subscribe([&] { ++clicks; });
    PressDragRelease(vec2(50.0f, 100.0f), vec2(50.0f, 100.0f), painted, steered);
    EXPECT_FALSE(painted) << "a button over the panel keeps its press";
    EXPECT_EQ(clicks, 1);
}

TEST_F(PaintTouch, WithItsAreaGoneThePainterPaintsNothing) {
    // area_ is a raw pointer, so nothing after this may read it. The frame that follows lets the
    // press meet a world without the area.
    W().Destroy(area_->GetGameObject());
    StepFrames(1);
    bool painted = true, steered = false;
    PressDragRelease(vec2(50.0f, 100.0f), vec2(50.0f, 100.0f), painted, steered);
    EXPECT_FALSE(painted) << "no falling back to painting on every press";
    EXPECT_TRUE(steered);
}

TEST_F(PaintTouch, ADisabledPainterLeavesThePressToTheJoystick) {
    // The area still exists here, unlike in the test above, so this checks that it gives way when
    // its painter is switched off.
    painter_->SetEnabled(false);
    bool painted = true, steered = false;
    PressDragRelease(vec2(50.0f, 100.0f), vec2(50.0f, 100.0f), painted, steered);
    EXPECT_FALSE(painted);
    EXPECT_TRUE(steered);
}

}  // namespace
}  // namespace hideout
