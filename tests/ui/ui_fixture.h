#pragma once
// Shared set-up for the UI tests: a headless world with a window size, a canvas, and helpers that
// build controls and drive the pointer through world.input like the platform layer does.
#include <functional>
#include <string>
#include <vector>

#include "support/test_world.h"

#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_system.h"

namespace hideout::test {

// Runs queued input changes in the input phase, after the frame's "this frame" sets were cleared,
// where the platform layer feeds real devices.
class InjectSystem : public WorldSystem {
public:
    std::vector<std::function<void(Input&)>> queued;
    void OnPhase(FramePhase phase, World& world) override {
        if (phase != FramePhase::Input) return;
        auto run = std::move(queued);
        queued.clear();
        for (auto& f : run) f(world.input);
    }
};

class UiTest : public TestWorld {
protected:
    // Feeds `f` to the input of the next frame and runs that frame.
    void Frame(std::function<void(Input&)> f) {
        W().GetOrAddSystem<InjectSystem>().queued.push_back(std::move(f));
        StepFrames(1);
    }

    void SetScreen(int w, int h) {
        W().screen.width = w;
        W().screen.height = h;
    }
    Canvas* MakeCanvas(int order = 0, const std::string& name = "Canvas") { return CreateCanvas(W(), name, order); }

    // A rect anchored at the parent's centre (canvas units, y up).
    RectTransform* MakeRect(const std::string& name, Component* parent, vec2 pos, vec2 size) {
        RectTransform* rt = CreateUiObject(W(), name, parent);
        rt->anchoredPosition = pos;
        rt->sizeDelta = size;
        return rt;
    }
    Button* MakeButton(const std::string& name, Component* parent, vec2 pos, vec2 size, int* clicks) {
        RectTransform* rt = MakeRect(name, parent, pos, size);
        rt->GetGameObject()->AddComponent<Image>();
        Button* b = rt->GetGameObject()->AddComponent<Button>();
        if (clicks) b->onClick.Subscribe([clicks] { ++*clicks; });
        return b;
    }

    void Press(vec2 p) {
        W().input.SetPointer(p, true);
        StepFrames(1);
    }
    void MoveTo(vec2 p) {
        W().input.MovePointer(p);
        StepFrames(1);
    }
    void Release() {
        W().input.SetPointer(W().input.PointerPosition(), false);
        StepFrames(1);
    }
    void Tap(vec2 p) {
        Press(p);
        Release();
    }
    UiSystem& Ui() { return UiSystem::Get(W()); }
};

}  // namespace hideout::test
