#pragma once
// Frame timing, in seconds. Scaled values follow timeScale; unscaled ones follow the clock.
#include <cstdint>

namespace hideout {

class Clock;

struct Time {
    double time = 0.0;  // scaled time since start
    double unscaledTime = 0.0;
    double fixedTime = 0.0;  // scaled time of the current or last fixed step
    float deltaTime = 0.0f;  // scaled; the fixed step inside FixedUpdate
    float unscaledDeltaTime = 0.0f;
    float fixedDeltaTime = 0.02f;          // [s] one physics step
    float timeScale = 1.0f;                // [Limit: >= 0]
    float maximumDeltaTime = 1.0f / 3.0f;  // [s] longest frame the simulation takes at once
    int targetFrameRate = -1;              // frames per second the window loop aims at; -1 = display rate
    uint64_t frameCount = 0;
    bool inFixedStep = false;
    const Clock* clock = nullptr;

    // Real time since the program started, from the world's clock.
    double RealtimeSinceStartup() const;
};

}  // namespace hideout
