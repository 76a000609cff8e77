// The UI's per-frame work on an unchanging screen (routing, joystick devices, layout, quads)
// allocates nothing once warmed up.
#include <atomic>
#include <cstdlib>
#include <new>

#include "ui_fixture.h"

#include "engine/ui/joystick.h"

namespace {
std::atomic<long> g_allocations{0};
}

// Counting replacements of the global allocation functions for this test program.
static void* Counted(std::size_t n) {
    ++g_allocations;
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void* operator new(std::size_t n) { return Counted(n); }
void* operator new[](std::size_t n) { return Counted(n); }
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
    ++g_allocations;
    return std::malloc(n ? n : 1);
}
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept {
    ++g_allocations;
    return std::malloc(n ? n : 1);
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }

namespace hideout::test {
namespace {

using UiIdle = UiTest;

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
    W().input.MovePointer({100, 900});
    StepFrames(3);

    {
        const long probe = g_allocations.load();
        auto* counted = new std::vector<int>(100);
        delete counted;
        ASSERT_GT(g_allocations.load(), probe) << "the counter sees allocations";
    }
    Draw2DList list;
    UiSystem& ui = Ui();
    for (int warm = 0; warm < 2; ++warm) {
        list.Clear();
        ui.OnPhase(FramePhase::Events, W());
        ui.BuildDrawList(W(), list);
    }
    const long before = g_allocations.load();
    for (int frame = 0; frame < 10; ++frame) {
        list.Clear();
        ui.OnPhase(FramePhase::Events, W());
        ui.BuildDrawList(W(), list);
        (void)ui.IsPointerOverUi();
    }
    EXPECT_EQ(g_allocations.load() - before, 0);
    EXPECT_GT(list.Quads().size(), 13u);
}

}  // namespace
}  // namespace hideout::test
