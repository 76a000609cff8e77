/*
 * Tests tween sequences, which place tweens, gaps and callbacks on one shared timeline. Each test
 * builds a sequence from linear tweens on the fixture's two floats, steps to chosen moments and
 * compares the floats with the position on the timeline. Parts are added before stepping, since a
 * tween that has already run is refused. The tests also cover loops, killing and completing a
 * whole sequence.
 */
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/tween_manager.h"
#include "support/test_world.h"

namespace hideout::test {
namespace {

class TweenSequenceTest : public TestWorld {
protected:
    TweenManager& T() { return TweenManager::Of(W()); }
    Tween Linear(float* v, float end, float duration) {
        // The closures keep the raw pointer, so the float must outlive the tween. Linear easing
        // makes the expected values plain fractions of the duration.
        return T().To<float>([v] { return *v; }, [v](float x) { *v = x; }, end, duration).SetEase(Ease::Linear);
    }
    // Takes a moment counted from the start of the world, not a length. Frames of 1/64 s are exact
    // in binary, so their times add up without rounding error.
    void StepTo(double seconds) { StepSeconds(seconds - W().time.unscaledTime, 1.0 / 64.0); }
    float a = 0.0f, b = 0.0f;
    std::vector<std::string> log;
};

TEST_F(TweenSequenceTest, AppendJoinIntervalAndCallbacksFollowTheTimeline) {
    TweenSequence s = T().NewSequence();
    s.Append(Linear(&a, 1.0f, 1.0f))                                                  // a: 0..1 s
        .Join(Linear(&b, 2.0f, 0.5f))                                                 // b: 0..0.5 s
        .Append(Linear(&a, 0.0f, 0.5f).OnComplete([&] { log.push_back("a back"); }))  // a: 1..1.5 s
        .AppendInterval(0.5f)
        .AppendCallback([&] { log.push_back("callback"); });  // at 2 s
    s.OnComplete([&] { log.push_back("done"); });
    EXPECT_FLOAT_EQ(s.Length(), 2.0f);
    EXPECT_EQ(T().ActiveCount(), 1u);  // the parts now belong to the sequence
    StepTo(0.25);
    EXPECT_NEAR(a, 0.25f, 1e-4f);
    EXPECT_NEAR(b, 1.0f, 1e-4f);
    StepTo(1.25);
    EXPECT_NEAR(a, 0.5f, 1e-4f);  // the second a tween read its start (1) when it began
    EXPECT_FLOAT_EQ(b, 2.0f);
    StepTo(1.75);
    EXPECT_EQ(a, 0.0f);
    EXPECT_EQ(log, (std::vector<std::string>{"a back"}));
    StepTo(2.1);
    EXPECT_EQ(log, (std::vector<std::string>{"a back", "callback", "done"}));
    EXPECT_FALSE(s.IsActive());
}

TEST_F(TweenSequenceTest, RestartLoopsReplayTheTimeline) {
    int calls = 0;
    TweenSequence s = T().NewSequence();
    // The callback sits at 0.25 s in a 0.5 s loop, so it is due at 0.25, 0.75 and 1.25 s. Stepping
    // to 0.75 lands on the second one, which must count.
    s.Append(Linear(&a, 1.0f, 0.5f)).InsertCallback(0.25f, [&] { ++calls; });
    s.SetLoops(3);
    StepTo(0.75);
    EXPECT_NEAR(a, 0.5f, 1e-4f);  // second loop, half way
    EXPECT_EQ(calls, 2);
    StepTo(2.0);
    EXPECT_EQ(calls, 3);
    EXPECT_EQ(a, 1.0f);
    EXPECT_FALSE(s.IsActive());
}

TEST_F(TweenSequenceTest, YoyoPlaysTheTimelineBackAndForth) {
    TweenSequence s = T().NewSequence();
    s.Append(Linear(&a, 1.0f, 0.5f)).Append(Linear(&b, 1.0f, 0.5f));
    s.SetLoops(2, LoopType::Yoyo);
    StepTo(1.0);
    EXPECT_EQ(a, 1.0f);
    EXPECT_NEAR(b, 1.0f, 1e-4f);
    // One pass lasts 1 s, so 1.25 s is position 0.75 on the way back: b is half way and a is
    // untouched. At 1.75 s the position is 0.25, with b back at 0 and a half way.
    StepTo(1.25);  // coming back: b first
    EXPECT_NEAR(b, 0.5f, 1e-4f);
    EXPECT_EQ(a, 1.0f);
    StepTo(1.75);
    EXPECT_NEAR(a, 0.5f, 1e-4f);
    EXPECT_EQ(b, 0.0f);
    StepTo(2.1);
    EXPECT_EQ(a, 0.0f);
    EXPECT_FALSE(s.IsActive());
}

TEST_F(TweenSequenceTest, KillingTheSequenceEndsItsPartsQuietly) {
    int partCalls = 0;
    Tween part = Linear(&a, 1.0f, 1.0f).OnComplete([&] { ++partCalls; }).OnKill([&] { ++partCalls; });
    TweenSequence s = T().NewSequence();
    s.Append(part);
    StepTo(0.5);
    s.Kill();
    EXPECT_FALSE(part.IsActive());
    StepTo(1.5);
    EXPECT_NEAR(a, 0.5f, 1e-4f);
    // Neither OnComplete nor OnKill of the part runs when its sequence is killed.
    EXPECT_EQ(partCalls, 0);
    // Complete runs the rest of the timeline at once.
    TweenSequence s2 = T().NewSequence();
    s2.Append(Linear(&b, 3.0f, 1.0f)).AppendCallback([&] { log.push_back("end"); });
    s2.Complete();
    EXPECT_EQ(b, 3.0f);
    EXPECT_EQ(log, (std::vector<std::string>{"end"}));
}

TEST_F(TweenSequenceTest, TweensThatAlreadyRanCannotJoin) {
    Tween running = Linear(&a, 1.0f, 1.0f);
    // One frame is enough for the tween to count as started, so the append is reported and the
    // sequence stays empty.
    StepFrames(1);
    TweenSequence s = T().NewSequence();
    const int problems = Log::ProblemCount();
    s.Append(running);
    EXPECT_EQ(Log::ProblemCount(), problems + 1);
    EXPECT_FLOAT_EQ(s.Length(), 0.0f);
    StepTo(1.2);
    EXPECT_EQ(a, 1.0f);  // still run by the manager
}

}  // namespace
}  // namespace hideout::test
