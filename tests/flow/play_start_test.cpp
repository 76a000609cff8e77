// A level play starts once, however many ways ask for it.
#include "flow/flow_fixture.h"
#include "support/trace_capture.h"

namespace hideout::test {
namespace {

class PlayStart : public FlowFixture {
protected:
    int Count(const char* event) const { return trace_.Count(event); }
    TraceCapture trace_;
};

// The booster replay's own start comes a second after the level loads; a press on the start
// screen in that second must not be followed by a second set-up of the same play.
TEST_F(PlayStart, APressDuringABoosterReplaysWaitStartsThePlayOnce) {
    Flow().boosters.Grant(BoosterKind::SpeedUp);
    Flow().OnReplayLevelWithBooster();
    StepFrames(5);
    Flow().OnPlayModeHide();
    ASSERT_TRUE(StepUntil([&] { return Flow().Play().IsClockRunning(); }, 10.0));
    StepUntil([] { return false; }, 3.0);
    EXPECT_EQ(Count("play_started"), 1);
    EXPECT_EQ(Count("countdown_end"), 1);
}

// Without a press the replay starts by itself, once.
TEST_F(PlayStart, ABoosterReplayStartsItselfOnce) {
    Flow().boosters.Grant(BoosterKind::SpeedUp);
    Flow().OnReplayLevelWithBooster();
    ASSERT_TRUE(StepUntil([&] { return Flow().Play().IsClockRunning(); }, 10.0));
    EXPECT_EQ(Count("play_started"), 1);
}

// The debug panel reloads the level in the middle of a play; the old play's countdown must not
// go on to start the seeker and the timer on the level that replaced it.
TEST_F(PlayStart, ALevelLoadedDuringTheCountdownLeavesNoCountdownBehind) {
    Flow().OnPlayModeSeek();
    StepUntil([] { return false; }, 1.0);
    ASSERT_FALSE(Flow().Play().IsClockRunning());
    Flow().OnGameEnd();
    Flow().ClearLevel();
    Flow().LoadLevel();
    StepUntil([] { return false; }, 8.0);
    EXPECT_EQ(Count("countdown_end"), 0);
    EXPECT_FALSE(Flow().Play().IsClockRunning());
    EXPECT_FALSE(Flow().Play().IsPlaying());
    Flow().OnPlayModeHide();
    EXPECT_TRUE(StepUntil([&] { return Flow().Play().IsClockRunning(); }, 10.0)) << "the next play starts as usual";
    EXPECT_EQ(Count("countdown_end"), 1);
}

}  // namespace
}  // namespace hideout::test
