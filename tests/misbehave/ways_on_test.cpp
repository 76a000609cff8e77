// Every button that leaves an outcome screen leads somewhere: the player is never left on no
// screen at all, whatever the outside services do.
#include "misbehave/misbehave_fixture.h"

namespace hideout::test {
namespace {

class WaysOn : public MisbehaveGame {};

// Level 1 lost again after a replay offers a plain next instead of the skip for an advertisement.
TEST_F(WaysOn, TheLoseScreensPlainNextGoesOnToTheNextLevel) {
    for (const char* tuning : {"{}", R"({"failInit": true})"}) {
        SCOPED_TRACE(tuning);
        Fresh();
        WriteData("ad_network.json", tuning);
        Boot(1);
        if (HasFatalFailure()) return;
        PlayToLoss();
        ASSERT_TRUE(Tap("LoseReplay"));
        ASSERT_TRUE(StepUntil([&] { return OnStartScreen(); }, 20.0));
        PlayToLoss();
        if (HasFatalFailure()) return;
        EXPECT_FALSE(Visible("LoseSkip"));
        const int loads = TraceCount("level_loaded");
        ASSERT_TRUE(Tap("LoseNext"));
        EXPECT_TRUE(StepUntil([&] { return OnStartScreen(); }, 20.0)) << "no screen after the plain next";
        Wait(3.0);
        EXPECT_EQ(TraceCount("level_loaded") - loads, 1);
        EXPECT_EQ(Profile().level, 2);
        auto stored = StoredProfile();
        ASSERT_NE(stored, nullptr);
        EXPECT_EQ(stored->level, 2);
    }
}

}  // namespace
}  // namespace hideout::test
