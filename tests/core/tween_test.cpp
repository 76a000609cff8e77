/*
 * Tests single tweens and the manager that steps them: value types, easing, loops, delays,
 * callbacks, targets and the transform shorthands. A tween reads its start through a getter and
 * writes each new value through a setter, so most tests tween a local or fixture variable, step
 * the world and look at that variable. Handles are used to pause, kill or query a tween, including
 * after it has ended. A last randomized test mixes these operations and checks that callbacks keep
 * their limits.
 */
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/animation_curve.h"
#include "engine/core/log.h"
#include "engine/core/tween_manager.h"
#include "support/test_world.h"

namespace hideout::test {
namespace {

class TweenTest : public TestWorld {
protected:
    TweenManager& T() { return W().GetOrAddSystem<TweenManager>(); }
    float value = 0.0f;
    // The closures go through the fixture, so all tweens made here share one value. Two of them
    // running together overwrite each other's results.
    Tween FloatTo(float end, float duration) {
        return T().To<float>([this] { return value; }, [this](float v) { value = v; }, end, duration);
    }
};

TEST_F(TweenTest, ReachesTheEndValueWithOutQuadByDefault) {
    std::vector<float> seen;
    Tween t = FloatTo(10.0f, 1.0f).OnUpdate([&] { seen.push_back(value); });
    StepSeconds(0.5);
    // Out-quad at half time is 3/4 of the way.
    EXPECT_NEAR(value, 7.5f, 0.05f);
    // The percentage measures time, not progress of the value: it is 0.5 while the eased value is
    // already at 7.5.
    EXPECT_NEAR(t.ElapsedPercentage(), 0.5f, 1e-3f);
    StepSeconds(0.6);
    EXPECT_FLOAT_EQ(value, 10.0f);
    EXPECT_FALSE(t.IsActive());
    // Out-quad never turns back, so the values seen by the callback must not decrease.
    for (size_t i = 1; i < seen.size(); ++i) EXPECT_GE(seen[i], seen[i - 1]);
}

TEST_F(TweenTest, EveryValueTypeInterpolates) {
    vec2 v2(0);
    vec3 v3(0);
    Color c(0, 0, 0, 1);
    quat q(1, 0, 0, 0);
    // The tweens write to locals by reference. They last 1 s and the test steps 1.1 s, so they
    // have ended before the locals go away.
    T().To<vec2>([&] { return v2; }, [&](const vec2& v) { v2 = v; }, vec2(2, 4), 1.0f).SetEase(Ease::Linear);
    T().To<vec3>([&] { return v3; }, [&](const vec3& v) { v3 = v; }, vec3(1, 2, 3), 1.0f).SetEase(Ease::Linear);
    T().To<Color>([&] { return c; }, [&](const Color& v) { c = v; }, Color(1, 1, 1, 0), 1.0f).SetEase(Ease::Linear);
    const quat end = EulerToQuat(vec3(0, 90, 0));
    T().To<quat>([&] { return q; }, [&](const quat& v) { q = v; }, end, 1.0f).SetEase(Ease::Linear);
    StepSeconds(0.5);
    EXPECT_NEAR(v2.y, 2.0f, 1e-3f);
    EXPECT_NEAR(v3.z, 1.5f, 1e-3f);
    EXPECT_NEAR(c.a, 0.5f, 1e-3f);
    // Slerp: half way is a 45 degree turn, and rotations stay unit length.
    EXPECT_NEAR(AngleBetween(q * kForward, kForward), 45.0f, 0.1f);
    EXPECT_NEAR(glm::length(q), 1.0f, 1e-5f);
    StepSeconds(0.6);
    EXPECT_NEAR(glm::length(q * kForward - kRight), 0.0f, 1e-4f);
    EXPECT_EQ(v2, vec2(2, 4));
}

TEST_F(TweenTest, LoopTypes) {
    struct Case {
        LoopType type;
        int loops;
        double seconds;
        float expected;
    };
    // Linear 0 -> 1 over 1 s.
    const Case cases[] = {
        {LoopType::Restart, 3, 1.5, 0.5f},      // second loop, half way again
        {LoopType::Yoyo, 2, 1.25, 0.75f},       // coming back
        {LoopType::Yoyo, 2, 2.5, 0.0f},         // back at the start after two loops
        {LoopType::Incremental, 3, 1.5, 1.5f},  // continues from 1
        {LoopType::Incremental, 3, 5.0, 3.0f},  // three loops of +1
        {LoopType::Restart, -1, 7.25, 0.25f},   // endless keeps going
    };
    for (const Case& c : cases) {
        value = 0.0f;
        // Several cases stop before their tween has ended, for example 1.5 s into three loops.
        // Without this the old tween would go on writing to the shared value during the next case.
        T().KillAll();
        Tween t = FloatTo(1.0f, 1.0f).SetEase(Ease::Linear).SetLoops(c.loops, c.type);
        StepSeconds(c.seconds, 1.0 / 64.0);  // exact binary frame times
        EXPECT_NEAR(value, c.expected, 1e-3f) << "loop type " << int(c.type) << " after " << c.seconds << " s";
        // A loop lasts 1 s, so the loop count is also the total length in seconds. Two loops are
        // still active at 1.25 s and over at 2.5 s.
        EXPECT_EQ(t.IsActive(), c.loops < 0 || c.seconds < c.loops) << int(c.type);
    }
}

TEST_F(TweenTest, EndlessLoopIsStillRunningAfterManyLoops) {
    int completions = 0;
    Tween t = FloatTo(1.0f, 0.1f).SetLoops(-1).OnComplete([&] { ++completions; });
    StepSeconds(5.0);
    EXPECT_TRUE(t.IsPlaying());
    // 5 s hold about fifty loops of 0.1 s; the lower limit leaves room for rounding at the frame
    // borders.
    EXPECT_GT(t.CompletedLoops(), 40);
    EXPECT_EQ(completions, 0);
}

TEST_F(TweenTest, CallbacksRunOnceAndInOrder) {
    std::vector<std::string> log;
    FloatTo(1.0f, 0.2f).OnComplete([&] { log.push_back("complete"); }).OnKill([&] { log.push_back("kill"); });
    StepSeconds(1.0);
    // A tween that finishes by itself also reports a kill, after its completion. The many frames
    // after 0.2 s would show up any repeated call.
    EXPECT_EQ(log, (std::vector<std::string>{"complete", "kill"}));
}

TEST_F(TweenTest, KillByHandleStopsWithoutCompleting) {
    int completed = 0, killed = 0;
    Tween t = FloatTo(1.0f, 1.0f).OnComplete([&] { ++completed; }).OnKill([&] { ++killed; });
    StepSeconds(0.25);
    const float at = value;
    t.Kill();
    // The second kill goes through a handle whose tween has already ended and must do nothing,
    // which is why killed stays at 1.
    t.Kill();
    StepSeconds(1.0);
    EXPECT_EQ(value, at);
    EXPECT_EQ(completed, 0);
    EXPECT_EQ(killed, 1);
    EXPECT_FALSE(t.IsActive());
}

TEST_F(TweenTest, KillWithCompleteJumpsToTheEnd) {
    int completed = 0;
    Tween t = FloatTo(4.0f, 1.0f).SetDelay(5.0f).OnComplete([&] { ++completed; });
    StepFrames(2);
    // The tween is still within its 5 s delay and has not moved the value. Completing it skips the
    // rest of the delay and applies the end value.
    t.Kill(true);
    EXPECT_EQ(value, 4.0f);
    EXPECT_EQ(completed, 1);
}

TEST_F(TweenTest, KillByTargetKillsOnlyThatTargetsTweens) {
    GameObject* a = Create("a");
    GameObject* b = Create("b");
    Tween ta1 = T().Move(a->GetTransform(), vec3(5, 0, 0), 1.0f);
    Tween ta2 = T().Scale(a->GetTransform(), 2.0f, 1.0f);
    Tween tb = T().Move(b->GetTransform(), vec3(5, 0, 0), 1.0f);
    StepFrames(3);
    EXPECT_TRUE(T().IsTweening(a));
    // The shorthands were given transforms, yet their tweens are found by the GameObject. The
    // result is the number of tweens killed.
    EXPECT_EQ(T().Kill(a), 2);
    EXPECT_FALSE(ta1.IsActive());
    EXPECT_FALSE(ta2.IsActive());
    EXPECT_TRUE(tb.IsActive());
    EXPECT_FALSE(T().IsTweening(a));
    StepSeconds(1.1);
    // Only three frames of the move were applied before the kill, so the object stays near its
    // start while b's tween reaches its end.
    EXPECT_LT(a->GetTransform().Position().x, 1.0f);
    EXPECT_FLOAT_EQ(b->GetTransform().Position().x, 5.0f);
}

// A component that owns a tween and records whether anything ran after its death.
struct Mover : Component {
    // Points to a counter owned by the test, so it can still be read after the component is gone.
    int* calls;
    explicit Mover(int* c) : calls(c) {}
    void Start() override {
        // The closures hold a bare pointer to the component. Naming the component as the tween's
        // target is what ties the tween to its lifetime; without that the manager would have no
        // link to end the tween when the component dies.
        Mover* self = this;
        GetWorld()
            .GetOrAddSystem<TweenManager>()
            .To<float>([self] { return self->x; }, [self](float v) { self->x = v, ++*self->calls; }, 1.0f, 1.0f)
            .SetTarget(this)
            .OnComplete([self] { ++*self->calls; })
            .OnKill([self] { ++*self->calls; });
    }
    float x = 0.0f;
};

TEST_F(TweenTest, TargetDestroyedMidTweenEndsQuietly) {
    int calls = 0;
    GameObject* go = Create("mover");
    go->AddComponent<Mover>(&calls);
    StepSeconds(0.3);
    ASSERT_GT(calls, 0);
    // Exactly one tween is running, so the drop to 0 further down can only come from the
    // destruction.
    EXPECT_EQ(T().ActiveCount(), 1u);
    const int before = calls;
    const int problems = Log::ProblemCount();
    W().Destroy(go);
    // The tween is gone as soon as Destroy returns, before any further frame. Its OnKill would
    // have raised the counter, so the unchanged count shows that it is not called in this case.
    EXPECT_EQ(T().ActiveCount(), 0u);
    StepSeconds(1.0);  // the object's memory is gone after the first of these frames
    EXPECT_EQ(calls, before);
    EXPECT_EQ(Log::ProblemCount(), problems);
}

TEST_F(TweenTest, UnscaledTweenRunsWhileTimeIsStopped) {
    W().time.timeScale = 0.0f;
    float scaled = 0.0f;
    // SetUpdate(true) puts this tween on unscaled time. The second tween has no such setting and
    // must stay at 0 while the time scale is 0.
    FloatTo(1.0f, 0.5f).SetUpdate(true).SetEase(Ease::Linear);
    T().To<float>([&] { return scaled; }, [&](float v) { scaled = v; }, 1.0f, 0.5f);
    StepSeconds(0.25);
    EXPECT_NEAR(value, 0.5f, 0.02f);
    EXPECT_EQ(scaled, 0.0f);
    StepSeconds(0.3);
    EXPECT_EQ(value, 1.0f);
}

TEST_F(TweenTest, DelayAndPause) {
    Tween t = FloatTo(1.0f, 0.5f).SetDelay(0.5f).SetEase(Ease::Linear);
    StepSeconds(0.4);
    EXPECT_EQ(value, 0.0f);
    // 0.75 s in total minus the 0.5 s delay is 0.25 s of a 0.5 s tween, which is half way.
    StepSeconds(0.35);
    EXPECT_NEAR(value, 0.5f, 0.05f);
    t.Pause();
    const float held = value;
    // The paused second must not count. About 0.25 s of the tween remain, which the 0.3 s after
    // Play cover.
    StepSeconds(1.0);
    EXPECT_EQ(value, held);
    EXPECT_TRUE(t.IsActive());
    EXPECT_FALSE(t.IsPlaying());
    t.Play();
    StepSeconds(0.3);
    EXPECT_EQ(value, 1.0f);
}

TEST_F(TweenTest, CallbacksMayKillTheirOwnTweenAndStartNewOnes) {
    int kills = 0;
    // Declared before the tween is made so that the callback can capture it by reference; the
    // handle is assigned before the first frame runs the callback.
    Tween self;
    self = FloatTo(1.0f, 1.0f)
               .OnUpdate([&] {
                   if (value > 0.2f) self.Kill();
               })
               .OnKill([&] { ++kills; });
    float chained = 0.0f;
    // This tween writes to the same shared value as the one above, so its writes can also push the
    // value past the 0.2 limit there.
    FloatTo(2.0f, 0.1f).OnComplete([&] {
        // A completion callback starts the next step of an animation.
        T().To<float>([&] { return chained; }, [&](float v) { chained = v; }, 3.0f, 0.1f);
    });
    StepSeconds(1.0);
    EXPECT_EQ(kills, 1);
    EXPECT_FALSE(self.IsActive());
    EXPECT_EQ(chained, 3.0f);
    // KillAll from inside a callback is safe too.
    int killed = 0;
    // Three tweens count their kill, and the fourth, which calls KillAll from its own update, has
    // no OnKill. That makes the expected count 3 and not 4.
    for (int i = 0; i < 3; ++i) FloatTo(1.0f, 1.0f).OnKill([&] { ++killed; });
    FloatTo(1.0f, 1.0f).OnUpdate([&] { T().KillAll(); });
    StepFrames(2);
    EXPECT_EQ(killed, 3);
    EXPECT_EQ(T().ActiveCount(), 0u);
}

TEST_F(TweenTest, TransformShorthands) {
    GameObject* parent = Create("parent");
    parent->GetTransform().SetPosition(vec3(10, 0, 0));
    GameObject* go = Create("child", &parent->GetTransform());
    Transform& t = go->GetTransform();
    // Move takes a world position: with the parent at x = 10, the target x = 12 becomes a local x
    // of 2.
    T().Move(t, vec3(12, 1, 0), 0.5f);
    T().LocalRotate(t, vec3(0, 90, 0), 0.5f);
    T().Scale(t, 3.0f, 0.5f);
    StepSeconds(0.6);
    EXPECT_NEAR(glm::length(t.Position() - vec3(12, 1, 0)), 0.0f, 1e-4f);
    EXPECT_NEAR(glm::length(t.LocalPosition() - vec3(2, 1, 0)), 0.0f, 1e-4f);
    EXPECT_NEAR(glm::length(t.Forward() - kRight), 0.0f, 1e-4f);
    EXPECT_EQ(t.LocalScale(), vec3(3.0f));
    // Beyond 360: from 90 to 810 degrees is two full turns, ending where they began.
    float maxYaw = 0.0f;
    // The angle between two directions is at most 180 degrees, so the full turns can't be read
    // from it directly. A largest value above 170 shows that the object really turned round; a
    // shortest-path rotation to the same direction would hardly have moved.
    T().Rotate(t, vec3(0, 810, 0), 1.0f, RotateMode::FastBeyond360).SetEase(Ease::Linear).OnUpdate([&] {
        maxYaw = std::max(maxYaw, AngleBetween(t.Forward(), kRight));
    });
    StepSeconds(1.1);
    EXPECT_GT(maxYaw, 170.0f);
    EXPECT_NEAR(glm::length(t.Forward() - kRight), 0.0f, 1e-3f);
    // Relative moves add to the start.
    T().LocalMoveY(t, 2.0f, 0.2f).SetRelative();
    StepSeconds(0.3);
    EXPECT_NEAR(t.LocalPosition().y, 3.0f, 1e-4f);
}

TEST_F(TweenTest, ShakeMovesAroundAndReturnsToItsOrigin) {
    GameObject* go = Create("cam");
    go->GetTransform().SetLocalPosition(vec3(1, 2, 3));
    go->GetTransform().SetLocalEulerAngles(vec3(0, 30, 0));
    float farthest = 0.0f;
    T().ShakePosition(go->GetTransform(), 0.5f, 0.5f).OnUpdate([&] {
        farthest = std::max(farthest, glm::length(go->GetTransform().LocalPosition() - vec3(1, 2, 3)));
    });
    T().ShakeRotation(go->GetTransform(), 0.5f, 20.0f);
    StepSeconds(0.25);
    EXPECT_GT(farthest, 0.05f);
    // The strength limits each axis on its own, so the farthest point is the corner of a cube: 0.5
    // * sqrt(3), about 0.87.
    EXPECT_LE(farthest, 0.5f * std::sqrt(3.0f) + 1e-4f);
    // Brings the total to 0.65 s, past the 0.5 s shakes, so position and rotation must be back
    // where they began.
    StepSeconds(0.4);
    EXPECT_NEAR(glm::length(go->GetTransform().LocalPosition() - vec3(1, 2, 3)), 0.0f, 1e-5f);
    EXPECT_NEAR(AngleBetween(go->GetTransform().Forward(), EulerToQuat(vec3(0, 30, 0)) * kForward), 0.0f, 0.05f);
}

TEST_F(TweenTest, ShakeRepeatsWithTheSameSeed) {
    // Seeds the world's generator and samples a shake 0.33 s into its 1 s. Earlier shakes are
    // still running during the later runs, so equal results also require that they do not disturb
    // a new one.
    auto run = [&](uint64_t seed) {
        W().random.Seed(seed);
        GameObject* go = Create("s");
        T().ShakePosition(go->GetTransform(), 1.0f, 1.0f);
        StepSeconds(0.33);
        return go->GetTransform().LocalPosition();
    };
    const vec3 a = run(7);
    const vec3 b = run(7);
    const vec3 c = run(8);
    EXPECT_EQ(a, b);
    EXPECT_NE(a, c);
}

TEST_F(TweenTest, DelayedCallAndCurveEase) {
    int called = 0;
    Tween d = T().DelayedCall(0.5f, [&] { ++called; });
    // The call is due at 0.5 s: 0.45 s is just before it and 0.55 s just after.
    StepSeconds(0.45);
    EXPECT_EQ(called, 0);
    StepSeconds(0.1);
    EXPECT_EQ(called, 1);
    // A curve that goes up and comes back: the tween ends at its start value.
    AnimationCurve bump{{0, 0, 0, 0}, {0.5f, 1, 0, 0}, {1, 0, 0, 0}};
    // The curve's value is the share of the way from 0 to 10: 1 at half time gives 10, and 0 at
    // the end gives 0 again.
    FloatTo(10.0f, 1.0f).SetEase(bump);
    StepSeconds(0.5);
    EXPECT_NEAR(value, 10.0f, 0.1f);
    StepSeconds(0.6);
    EXPECT_NEAR(value, 0.0f, 1e-4f);
}

TEST_F(TweenTest, IntegerTweenCountsUpInWholeSteps) {
    int shown = 7;
    std::vector<int> seen;
    T().To<int>([&] { return shown; }, [&](int v) { shown = v, seen.push_back(v); }, 120, 1.0f);
    StepSeconds(1.1);
    EXPECT_EQ(shown, 120);
    // A fatal check, because front() below must not be called on an empty vector.
    ASSERT_GT(seen.size(), 10u);
    for (size_t i = 1; i < seen.size(); ++i) EXPECT_GE(seen[i], seen[i - 1]);
    EXPECT_GE(seen.front(), 7);
}

struct TweenWaiter : Component {
    std::vector<std::string>* log;
    explicit TweenWaiter(std::vector<std::string>* l) : log(l) {}
    // Static, with the component passed as a pointer that is stored in the coroutine frame. The
    // component must therefore outlive the run, which holds here because StartSequence makes it
    // the owner.
    static Sequence Run(TweenWaiter* self) {
        Tween t = TweenManager::Of(self->GetWorld()).ShakeScale(self->GetTransform(), 0.3f, 0.5f);
        // Suspends until the 0.3 s shake has ended, so the log entry marks its end.
        co_await WaitForTween(t);
        self->log->push_back("shaken");
    }
    void Start() override { StartSequence(Run(this)); }
};

TEST_F(TweenTest, ScaleShakeEndsAtTheOriginalScaleAndCanBeAwaited) {
    std::vector<std::string> log;
    GameObject* go = Create("coin");
    go->GetTransform().SetLocalScale(vec3(2.0f));
    go->AddComponent<TweenWaiter>(&log);
    // Half way through the shake, when the scale must differ from its start and the waiting
    // sequence must not have gone on yet.
    StepSeconds(0.15);
    EXPECT_NE(go->GetTransform().LocalScale(), vec3(2.0f));
    EXPECT_TRUE(log.empty());
    StepSeconds(0.25);
    EXPECT_EQ(log, (std::vector<std::string>{"shaken"}));
    EXPECT_NEAR(glm::length(go->GetTransform().LocalScale() - vec3(2.0f)), 0.0f, 1e-5f);
}

TEST(Easing, EveryCurveStartsAtZeroAndEndsAtOne) {
    // Walks the enum by number up to Flash, so a value added after Flash would not be covered by
    // this loop.
    for (int i = 0; i <= int(Ease::Flash); ++i) {
        const Ease e = Ease(i);
        EXPECT_NEAR(EaseValue(e, 0.0f), 0.0f, 1e-5f) << EaseName(e);
        Ease back;
        // Each name must lead back to the same value. The check is fatal because back is not
        // initialized when the lookup fails.
        ASSERT_TRUE(EaseFromName(EaseName(e), back));
        EXPECT_EQ(back, e);
        // With its default setting Flash returns to 0 at the end, so the end check does not apply
        // to it.
        if (e == Ease::Flash) continue;
        EXPECT_NEAR(EaseValue(e, 1.0f), 1.0f, 1e-5f) << EaseName(e);
        EXPECT_NEAR(EaseValue(Ease::Linear, 0.3f), 0.3f, 1e-6f);
    }
    // Shapes that matter: out-curves lead, in-curves lag, back overshoots, in-out is symmetric.
    EXPECT_GT(EaseValue(Ease::OutCubic, 0.5f), 0.5f);
    EXPECT_LT(EaseValue(Ease::InCubic, 0.5f), 0.5f);
    EXPECT_GT(EaseValue(Ease::OutBack, 0.7f), 1.0f);
    EXPECT_LT(EaseValue(Ease::InBack, 0.2f), 0.0f);
    EXPECT_NEAR(EaseValue(Ease::InOutSine, 0.5f), 0.5f, 1e-5f);
    // 1 / 2.75 is where the standard bounce curve first touches its end value.
    EXPECT_NEAR(EaseValue(Ease::OutBounce, 1.0f / 2.75f), 1.0f, 1e-5f);
    // Flash: two flashes reach the end half way and return; three end on the end value.
    EXPECT_NEAR(EaseValue(Ease::Flash, 0.5f), 1.0f, 1e-5f);
    EXPECT_NEAR(EaseValue(Ease::Flash, 1.0f), 0.0f, 1e-5f);
    EXPECT_NEAR(EaseValue(Ease::Flash, 1.0f, 3.0f), 1.0f, 1e-5f);
    Ease unknown;
    EXPECT_FALSE(EaseFromName("OutWobble", unknown));
}

}  // namespace
}  // namespace hideout::test

namespace hideout::test {
namespace {

// Random churn: tweens made, killed, completed, paused, and targets destroyed, from outside and
// from inside callbacks. Checks the bookkeeping rules under the sanitizers.
class TweenChurnTest : public TestWorld {};

struct Churned : Component {
    float x = 0.0f;
};

// Each tween gets a record that counts its completions and kills and notes any callback that runs
// once its target is gone. The loop then creates, ends and disturbs tweens at random, and the
// records are judged at the end.
TEST_F(TweenChurnTest, CallbacksNeverRunTwiceOrAfterTheirTargetDied) {
    TweenManager& tm = TweenManager::Of(W());
    // A fixed seed makes a failing run repeatable.
    Random rng(2024);
    struct Record {
        Tween handle;
        Ref<Churned> target;
        int completes = 0, kills = 0;
        bool calledAfterDeath = false;
    };
    // Callbacks keep raw pointers to their records. Holding each record through a unique_ptr keeps
    // its address unchanged when the vector grows.
    std::vector<std::unique_ptr<Record>> records;
    std::vector<Ref<Churned>> targets;
    for (int i = 0; i < 8; ++i) targets.emplace_back(Create("t" + std::to_string(i))->AddComponent<Churned>());

    // A lambda can't name itself, so it receives itself as an argument. This lets a completion
    // callback create another tween in the same way.
    auto make = [&](auto& self) -> void {
        // Used as an index, so the upper bound of Range must be exclusive.
        Ref<Churned> target = targets[size_t(rng.Range(0, int(targets.size())))];
        if (!target) return;
        auto rec = std::make_unique<Record>();
        Record* r = rec.get();
        r->target = target;
        Churned* raw = target.Get();
        // Selects what the callbacks do: 0 may kill its own tween, 1 may kill a random one, 2
        // chains a new tween on completion and 3 does nothing extra.
        const int action = rng.Range(0, 4);
        r->handle = tm.To<float>([raw] { return raw->x; }, [raw](float v) { raw->x = v; }, rng.Range(-5.0f, 5.0f),
                                 rng.Range(0.0f, 0.3f))
                        .SetTarget(raw)
                        .SetLoops(rng.Range(0, 5) == 0 ? 2 : 1, LoopType::Yoyo)
                        .OnUpdate([r, &records, action, &rng] {
                            if (!r->target) r->calledAfterDeath = true;
                            if (action == 0 && rng.Value() < 0.1f) r->handle.Kill();
                            if (action == 1 && rng.Value() < 0.05f && !records.empty())
                                records[size_t(rng.Range(0, int(records.size())))]->handle.Kill(rng.Value() < 0.5f);
                        })
                        .OnComplete([r, action, &self] {
                            if (!r->target) r->calledAfterDeath = true;
                            ++r->completes;
                            // Adds to records while the manager is still running callbacks, so
                            // creating tweens in the middle of an update is exercised too.
                            if (action == 2) self(self);  // chain a new tween
                        })
                        .OnKill([r] {
                            if (!r->target) r->calledAfterDeath = true;
                            ++r->kills;
                        });
        records.push_back(std::move(rec));
    };

    for (int frame = 0; frame < 600; ++frame) {
        // Adds 0 to 3 tweens per frame, about 900 over the 600 frames before chained ones are
        // counted.
        for (int n = rng.Range(0, 4); n > 0; --n) make(make);
        const float roll = rng.Value();
        // One roll picks at most one disturbance per frame: 2% destroy a target, 1% kill all
        // tweens and 2% pause or resume one.
        if (roll < 0.02f) {
            const size_t i = size_t(rng.Range(0, int(targets.size())));
            if (Churned* c = targets[i].Get()) W().Destroy(c->GetGameObject());
            // The slot is refilled at once, so later tweens keep finding live targets.
            targets[i] = Create("t")->AddComponent<Churned>();
        } else if (roll < 0.03f) {
            tm.KillAll(rng.Value() < 0.5f);
        } else if (roll < 0.05f && !records.empty()) {
            // The record may belong to a tween that ended long ago, so Pause and Play are also
            // tried on dead handles.
            Tween& h = records[size_t(rng.Range(0, int(records.size())))]->handle;
            rng.Value() < 0.5f ? h.Pause() : h.Play();
        }
        W().Step(1.0 / 60.0);
    }
    // Ends the tweens that are left, paused ones included, while the records and the generator
    // used by their callbacks still exist.
    tm.KillAll();
    size_t active = 0;
    for (auto& r : records) {
        EXPECT_FALSE(r->calledAfterDeath);
        EXPECT_LE(r->completes, 1);
        EXPECT_LE(r->kills, 1);
        // A completion must be followed by exactly one kill. Without a completion the kill count
        // may be 0, since tweens whose target was destroyed end without callbacks.
        if (r->completes) {
            EXPECT_EQ(r->kills, 1);
        }
        if (r->handle.IsActive()) ++active;
    }
    EXPECT_EQ(active, 0u);
    // Makes sure that the random run created enough tweens for the checks above to mean something.
    EXPECT_GT(records.size(), 500u);
}

}  // namespace
}  // namespace hideout::test
