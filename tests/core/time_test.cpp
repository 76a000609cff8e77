/*
 * Runs a table of frame lengths and time scales through a fresh World and checks the scaled delta,
 * the number of fixed steps and the unscaled clock. Each case steps once with zero time so that
 * Start runs, then once with the frame under test.
 */
#include <cmath>

#include "support/test_world.h"

namespace hideout::test {
namespace {

struct FixedCounter : Component {
    int fixedSteps = 0;
    float lastFixedDelta = 0.0f;
    void FixedUpdate() override {
        ++fixedSteps;
        // Read inside FixedUpdate, deltaTime must be the fixed step, not the frame's delta.
        lastFixedDelta = GetWorld().time.deltaTime;
    }
};

TEST(TimeTest, FrameTimesClampScaleAndDriveTheFixedSteps) {
    struct Case {
        const char* what;
        double frame;
        float timeScale;
        float expectDelta;  // scaled frame time
        int expectFixed;    // fixed steps this frame (nothing carried in)
    };
    // With a 0.02 s fixed step, 0.05 s gives 2 steps and leaves 0.01 over, while a stall cut to
    // 1/3 s gives 16 (16 * 0.02 = 0.32).
    const Case cases[] = {
        {"a 60 Hz frame", 1.0 / 60.0, 1.0f, 1.0f / 60.0f, 0},
        {"a 0.05 s frame", 0.05, 1.0f, 0.05f, 2},
        {"a stall is cut to the maximum frame time", 5.0, 1.0f, 1.0f / 3.0f, 16},
        {"half speed", 0.1, 0.5f, 0.05f, 2},
        {"time stopped", 0.5, 0.0f, 0.0f, 0},
        {"a negative time scale acts as stopped", 0.5, -2.0f, 0.0f, 0},
        {"a negative frame counts as none", -1.0, 1.0f, 0.0f, 0},
        {"a NaN frame counts as none", std::nan(""), 1.0f, 0.0f, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        World w;  // a fresh one per case: no fixed-step time carried in
        auto* counter = w.CreateObject("c")->AddComponent<FixedCounter>();
        w.Step(0.0);  // Start
        w.time.timeScale = c.timeScale;
        w.Step(c.frame);
        EXPECT_NEAR(w.time.deltaTime, c.expectDelta, 1e-6);
        EXPECT_NEAR(w.time.time, c.expectDelta, 1e-6);
        EXPECT_EQ(counter->fixedSteps, c.expectFixed);
        if (c.expectFixed) {
            EXPECT_FLOAT_EQ(counter->lastFixedDelta, 0.02f);
        }
        // The 5 s stall stays 5 s here although its delta is cut to 1/3; negative and NaN frames
        // add nothing.
        const double real = std::isfinite(c.frame) && c.frame > 0 ? c.frame : 0.0;
        EXPECT_NEAR(w.time.unscaledTime, real, 1e-9);  // never clamped or scaled
        EXPECT_NEAR(w.GetClock().Now(), real, 1e-9);
        EXPECT_EQ(w.time.frameCount, 2u);
    }
}

}  // namespace
}  // namespace hideout::test
