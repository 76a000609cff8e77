// The touch sharing's per-frame work while the pointer only hovers over a paintable panel (the
// UI routing asks the touch area, which looks beneath it and casts a ray) allocates nothing.
#include <atomic>
#include <cstdlib>
#include <new>

#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/physics/box_collider.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/renderer.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/joystick.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"
#include "game/paint/paint_setup.h"
#include "game/paint/paint_touch_area.h"
#include "game/paint/painter.h"
#include "support/test_world.h"

#include "support/counting_allocator.h"

namespace hideout {
namespace {

// Measures heap allocations in the UI event phase and the painter's update while an unpressed
// pointer rests over a paintable panel. The test builds a scene where a full-screen joystick
// covers the panel, proves that the pointer hits and that the counter works, warms up, then counts
// over ten rounds.
class PaintIdle : public test::TestWorld {};

TEST_F(PaintIdle, HoveringOverAPaintablePanelDoesNotAllocate) {
    W().screen.width = 100;
    W().screen.height = 200;
    UiSystem& ui = UiSystem::Get(W());
    Camera* cam = Create("Main Camera")->AddComponent<Camera>();
    cam->GetGameObject()->tag = "MainCamera";
    cam->GetTransform().SetPosition(vec3(0.0f, 0.0f, -6.0f));
    GameObject* panel = Create("Panel");
    panel->SetLayer(13);
    auto* r = panel->AddComponent<MeshRenderer>();
    r->mesh = Primitives::Quad(vec2(2.0f));
    r->SetSharedMaterial(Material::Create("Unlit"));
    panel->AddComponent<BoxCollider>()->size = vec3(2.0f, 2.0f, 0.04f);
    Canvas* screens = CreateCanvas(W(), "Screens", 10);
    RectTransform* area = CreateUiObject(W(), "Joystick", screens);
    area->StretchToParent();
    // Alpha 0 keeps the joystick's area invisible while it still spans the whole screen above the
    // panel.
    area->GetGameObject()->AddComponent<Image>()->color = Color(1, 1, 1, 0);
    area->GetGameObject()->AddComponent<Joystick>();
    Painter* painter = AttachPainter(W(), {panel}, Color(1, 0, 0, 1));
    EnablePlayPainting(*painter);
    // This is the middle of the 100 by 200 screen, and the panel sits straight ahead of the
    // camera.
    W().input.MovePointer({50.0f, 100.0f});
    StepFrames(3);
    // Without a hit here, the loop would measure only the shorter path of a miss.
    ASSERT_TRUE(painter->IsOverSubject({50.0f, 100.0f}));

    {
        // A counter that never moved would make the final zero meaningless, so a known allocation
        // has to raise it first.
        const long probe = test::AllocationCount().load();
        auto* counted = new std::vector<int>(100);
        delete counted;
        ASSERT_GT(test::AllocationCount().load(), probe) << "the counter sees allocations";
    }
    // Two uncounted rounds let reused buffers reach their working size.
    for (int warm = 0; warm < 2; ++warm) ui.OnPhase(FramePhase::Events, W());
    const long before = test::AllocationCount().load();
    for (int frame = 0; frame < 10; ++frame) {
        // The calls are made directly instead of through StepFrames, so allocations by other
        // systems stay out of the count.
        ui.OnPhase(FramePhase::Events, W());
        painter->Update();
        (void)ui.IsPointerOverUi();
    }
    EXPECT_EQ(test::AllocationCount().load() - before, 0);
    EXPECT_FALSE(painter->touchArea->IsPressed()) << "hovering is not pressing";
}

}  // namespace
}  // namespace hideout
