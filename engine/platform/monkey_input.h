#pragma once
// Random input for stress runs (`hideout --monkey SEED`): taps anywhere, on visible buttons and
// off them, joystick drags (touch and gamepad stick), keys, pause and resume, and resizes of the
// screen. The same seed sends the same input, so a failure is reproduced from its seed.
#include <cstdint>
#include <random>

#include "engine/core/world.h"

namespace hideout {

class MonkeyInput : public WorldSystem {
public:
    explicit MonkeyInput(uint64_t seed) : rng_(seed) {}
    void OnPhase(FramePhase phase, World& world) override;
    uint64_t ActionCount() const { return actions_; }

private:
    float Uniform() { return std::uniform_real_distribution<float>(0.0f, 1.0f)(rng_); }
    int Pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng_); }
    void StartAction(World& world);
    vec2 RandomPoint(const World& world) {
        return {Uniform() * float(world.screen.width), Uniform() * float(world.screen.height)};
    }

    std::mt19937_64 rng_;
    enum class Doing { Nothing, Tap, Drag, Stick, Paused } doing_ = Doing::Nothing;
    int framesLeft_ = 0;
    vec2 from_{0.0f}, to_{0.0f};
    int dragFrames_ = 1;
    uint64_t actions_ = 0;
};

}  // namespace hideout
