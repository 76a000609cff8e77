// The UI's per-frame work on an unchanging screen (routing, joystick devices, layout, quads)
// allocates nothing once warmed up.
#include <atomic>
#include <cstdlib>
#include <new>

#include "ui_fixture.h"

#include "engine/ui/joystick.h"

#include "support/counting_allocator.h"

namespace hideout::test {
namespace {

using UiIdle = UiTest;

// The screen first runs real frames, then the counter is proved to work, then the hand-driven path
// is warmed; only after that does measuring start.
TEST_F(UiIdle, AnIdleFrameOfATypicalScreenDoesNotAllocate) {
    SetScreen(540, 960);
    Canvas* canvas = MakeCanvas();
    for (int i = 0; i < 6; ++i) {
        Button* b = MakeButton("icon" + std::to_string(i), canvas, {-375 + 150 * i, 800}, {120, 120}, nullptr);
        RectTransform* label = CreateUiObject(W(), "label", b);
        label->StretchToParent();
        Text* t = label->GetGameObject()->AddComponent<Text>();
        t->text = "x" + std::to_string(i + 1);
        t->alignment = TextAnchor::MiddleCenter;
    }
    RectTransform* bar = MakeRect("bar", canvas, {0, 650}, {800, 40});
    Image* fill = bar->GetGameObject()->AddComponent<Image>();
    fill->type = Image::Type::Filled;
    fill->fillAmount = 0.4f;
    RectTransform* area = CreateUiObject(W(), "Joystick", canvas);
    area->anchorMin = {0, 0};
    area->anchorMax = {1, 0.5f};
    area->sizeDelta = {0, 0};
    area->GetGameObject()->AddComponent<Image>()->color = Color(0.0f);
    area->GetGameObject()->AddComponent<Joystick>();
    // Pixel (100, 900) is in the lower half of the 960-pixel-high window, inside the joystick's
    // touch area, so pointer routing has something to hit.
    W().input.MovePointer({100, 900});
    StepFrames(3);

    {
        // A counter that did not move would let the zero check below pass for nothing, so one
        // deliberate allocation must raise it first.
        const long probe = AllocationCount().load();
        auto* counted = new std::vector<int>(100);
        delete counted;
        ASSERT_GT(AllocationCount().load(), probe) << "the counter sees allocations";
    }
    // One list serves both the warm-up and the measured frames; a fresh list would have to grow
    // its storage again and spoil the count.
    Draw2DList list;
    UiSystem& ui = Ui();
    for (int warm = 0; warm < 2; ++warm) {
        list.Clear();
        ui.OnPhase(FramePhase::Events, W());
        ui.BuildDrawList(W(), list);
    }
    const long before = AllocationCount().load();
    for (int frame = 0; frame < 10; ++frame) {
        list.Clear();
        ui.OnPhase(FramePhase::Events, W());
        ui.BuildDrawList(W(), list);
        (void)ui.IsPointerOverUi();
    }
    EXPECT_EQ(AllocationCount().load() - before, 0);
    // Six labels of two characters are 12 glyph quads and the bar's fill is one more, so a count
    // above 13 shows that a full screen was built.
    EXPECT_GT(list.Quads().size(), 13u);
}

}  // namespace
}  // namespace hideout::test
