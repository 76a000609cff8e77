#pragma once
// InputFeed: input a test queues, applied inside the next frame's input phase, after the frame has
// cleared the went-down flags, as the platform's event pump does.
#include <functional>
#include <vector>

#include "engine/core/input.h"
#include "engine/core/world.h"

namespace hideout::test {

class InputFeed final : public WorldSystem {
public:
    std::vector<std::function<void(Input&)>> queued;
    void OnPhase(FramePhase phase, World& world) override {
        if (phase != FramePhase::Input) return;
        for (auto& f : queued) f(world.input);
        queued.clear();
    }
};

}  // namespace hideout::test
