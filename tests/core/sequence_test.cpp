/*
 * Tests how sequences, coroutines started on a component, begin, wait, nest, stop and free their
 * frames. The small coroutines at the top write markers to a log and hold a Guard, so a test reads
 * the log for the order of events and the live count for frames that still exist. Each test starts
 * sequences on the fixture's host component and then steps the world, which is what moves the
 * waits forward. The live count is checked again after every test, once the base teardown has run.
 */
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "support/test_world.h"

namespace hideout::test {
namespace {

using Log_ = std::vector<std::string>;

// Counts live coroutine frames: a Guard lives in each sequence's frame.
struct Guard {
    int* live;
    explicit Guard(int* l) : live(l) { ++*live; }
    ~Guard() { --*live; }
};

struct Host : Component {};

// The wait and the tag are taken by value because a coroutine keeps its parameters in its frame,
// where they outlast the caller's temporaries. The two pointers must outlive the frame, so they
// point at fixture members.
Sequence WaitThenLog(Log_* log, SequenceWait wait, std::string tag, int* live) {
    Guard g(live);
    log->push_back(tag + ":begin");
    co_await std::move(wait);
    log->push_back(tag + ":end");
}

Sequence Child(Log_* log, int* live) {
    Guard g(live);
    log->push_back("child:begin");
    co_await Wait(0.5);
    log->push_back("child:end");
}

Sequence Parent(Log_* log, int* live) {
    Guard g(live);
    log->push_back("parent:begin");
    co_await Child(log, live);
    log->push_back("parent:after child");
    co_await NextFrame();
    log->push_back("parent:end");
}

Sequence Failing(Log_* log, int* live) {
    Guard g(live);
    log->push_back("failing:begin");
    co_await NextFrame();
    throw std::runtime_error("broken data");
}

Sequence StopsItself(Component* owner, Log_* log, int* live) {
    Guard g(live);
    // Stops the sequence that is running this very code. The body still goes on to its co_return,
    // so the marker is logged, but the awaiting Outer must not be resumed afterwards.
    owner->StopAllSequences();
    log->push_back("stopper:ran");
    co_return;
}

// The callable is held by value in the frame, and the child coroutine is created only once the
// body reaches the await.
template <class Inner>
Sequence Outer(Log_* log, int* live, Inner inner) {
    Guard g(live);
    co_await inner();
    log->push_back("outer:after child");
}

class SequenceTest : public TestWorld {
protected:
    void SetUp() override {
        TestWorld::SetUp();
        host = Create("host")->AddComponent<Host>();
    }
    void TearDown() override {
        // The base teardown comes first, so frames that it releases are already subtracted when
        // the count is compared with 0.
        TestWorld::TearDown();
        EXPECT_EQ(live, 0) << "a coroutine frame was not freed";
    }
    bool Ended(const std::string& tag) const { return std::find(log.begin(), log.end(), tag + ":end") != log.end(); }
    Host* host = nullptr;
    Log_ log;
    int live = 0;
};

TEST_F(SequenceTest, GameTimeWaitFollowsTheTimeScale) {
    W().time.timeScale = 0.5f;
    host->StartSequence(WaitThenLog(&log, Wait(1.0), "w", &live));
    EXPECT_EQ(log, (Log_{"w:begin"}));  // runs at once up to its first wait
    // At half speed 1.9 real seconds are 0.95 game seconds, just short of the wait. The next 0.2
    // bring it to 1.05.
    StepSeconds(1.9);
    EXPECT_FALSE(Ended("w"));
    StepSeconds(0.2);
    EXPECT_TRUE(Ended("w"));
    EXPECT_EQ(W().RunningSequenceCount(), 0u);
}

TEST_F(SequenceTest, RealtimeWaitIgnoresTheTimeScaleAndUsesTheClock) {
    W().time.timeScale = 0.0f;
    host->StartSequence(WaitThenLog(&log, WaitRealtime(0.5), "r", &live));
    const double begin = W().GetClock().Now();
    while (!Ended("r") && W().time.frameCount < 1000) W().Step(0.1);
    EXPECT_TRUE(Ended("r"));
    EXPECT_NEAR(W().GetClock().Now() - begin, 0.5, 1e-6);
    EXPECT_EQ(W().time.time, 0.0);
}

TEST_F(SequenceTest, NextFrameAndWaitUntil) {
    bool flag = false;
    host->StartSequence(WaitThenLog(&log, NextFrame(), "n", &live));
    host->StartSequence(WaitThenLog(&log, WaitUntil([&] { return flag; }), "u", &live));
    EXPECT_FALSE(Ended("n"));
    StepFrames(1);
    EXPECT_TRUE(Ended("n"));
    StepFrames(5);
    EXPECT_FALSE(Ended("u"));
    flag = true;
    StepFrames(1);
    EXPECT_TRUE(Ended("u"));
}

TEST_F(SequenceTest, AwaitingAChildRunsItInside) {
    host->StartSequence(Parent(&log, &live));
    EXPECT_EQ(log, (Log_{"parent:begin", "child:begin"}));
    // Stops short of the child's 0.5 s wait. The loop after it goes on frame by frame to catch the
    // exact frame in which the child ends, where the parent must already have continued.
    StepSeconds(0.45);
    EXPECT_EQ(log.size(), 2u);
    while (!Ended("child") && W().time.time < 1.0) StepFrames(1);
    EXPECT_EQ(log, (Log_{"parent:begin", "child:begin", "child:end", "parent:after child"}));
    StepFrames(1);
    EXPECT_EQ(log.back(), "parent:end");
    EXPECT_EQ(live, 0);
}

TEST_F(SequenceTest, StopOneOrAll) {
    SequenceHandle a = host->StartSequence(WaitThenLog(&log, Wait(0.1), "a", &live));
    host->StartSequence(WaitThenLog(&log, Wait(0.1), "b", &live));
    host->StartSequence(Parent(&log, &live));
    host->StopSequence(a);
    host->StopSequence(SequenceHandle{});  // an empty handle stops nothing
    // Long enough for b's 0.1 s wait but not for the child's 0.5 s, so the parent is still
    // suspended inside its child when everything is stopped.
    StepSeconds(0.2);
    EXPECT_FALSE(Ended("a"));
    EXPECT_TRUE(Ended("b"));
    host->StopAllSequences();
    StepSeconds(1.0);
    EXPECT_FALSE(Ended("child"));
    EXPECT_EQ(W().RunningSequenceCount(), 0u);
    EXPECT_EQ(live, 0);  // stopped frames are freed at the end of their frame
}

TEST_F(SequenceTest, OwnerDestroyedMidWaitIsNeverResumed) {
    host->StartSequence(Parent(&log, &live));
    StepFrames(2);
    W().Destroy(host->GetGameObject());
    StepSeconds(1.0);
    EXPECT_EQ(log, (Log_{"parent:begin", "child:begin"}));
    EXPECT_EQ(live, 0);
}

TEST_F(SequenceTest, OwnerDeactivatedStopsItForGood) {
    host->StartSequence(WaitThenLog(&log, Wait(0.2), "d", &live));
    StepFrames(1);
    host->GetGameObject()->SetActive(false);
    // One frame passes while the object is inactive. The 0.5 s after reactivation would be ample
    // for the 0.2 s wait if the sequence had merely been paused.
    StepFrames(1);
    host->GetGameObject()->SetActive(true);
    StepSeconds(0.5);
    EXPECT_FALSE(Ended("d"));
    EXPECT_EQ(live, 0);
    // An inactive object cannot start one.
    host->GetGameObject()->SetActive(false);
    EXPECT_FALSE(host->StartSequence(WaitThenLog(&log, NextFrame(), "x", &live)));
}

TEST_F(SequenceTest, NothingRunsAfterAChildFailsOrStopsTheSequence) {
    const int problems = Log::ProblemCount();
    host->StartSequence(Outer(&log, &live, [&] { return Failing(&log, &live); }));
    StepFrames(3);
    // Outer's own marker is absent: the exception ends the awaiting sequence too.
    EXPECT_EQ(log, (Log_{"failing:begin"}));
    EXPECT_EQ(Log::ProblemCount(), problems + 1);  // the failure is logged
    log.clear();
    host->StartSequence(Outer(&log, &live, [&] { return StopsItself(host, &log, &live); }));
    StepFrames(2);
    EXPECT_EQ(log, (Log_{"stopper:ran"}));
    EXPECT_EQ(live, 0);
}

}  // namespace
}  // namespace hideout::test
