/*
 * Checks which analytics and attribution records the tracking helpers write, and with which
 * parameters. AppEventTracker and Tracker calls are followed by reading back analytics.jsonl or
 * attribution.jsonl. Analytics events are dropped until the TrackerController has become ready, so
 * most tests call StartTracker first; attribution does not wait for it. Parameters are compared as
 * dumped text, which makes their order part of the check.
 */
#include "monetization_fixture.h"

#include "engine/core/log.h"
#include "engine/services/deployment_settings.h"
#include "engine/services/local_analytics.h"
#include "game/monetization/app_event_tracker.h"
#include "game/monetization/event_records.h"

namespace hideout::test {
namespace {

using Analytics::AdStatusEvent;
using Analytics::Tracker;

class TrackingTest : public MonetizationTest {};

TEST_F(TrackingTest, EventsBeforeReadinessAreDroppedAndNeverSentLater) {
    // The controller is added without StartTracker, which would step the clock until it is ready
    // and leave no time before readiness to test.
    Create("Analytics")->AddComponent<Analytics::TrackerController>();
    AppEventTracker::PushEvent("early");
    AppEventTracker::PushLevelEvent(3, true, false);
    AppEventTracker::SetUserPropertyLevel(3);
    EXPECT_FALSE(Tracker::IsReady());
    StepSeconds(1.0);
    ASSERT_TRUE(Tracker::IsReady());
    AppEventTracker::PushEvent("late");
    EXPECT_EQ(EventNames(), (std::vector<std::string>{"late"}));
    for (auto& l : Lines("analytics.jsonl")) EXPECT_NE(l["kind"], "user_property");
}

// Two callbacks are added and one is taken out through the handle that AddAnalyticsReady returned,
// so early ends at 1, not 2.
TEST_F(TrackingTest, AnalyticsReadyFiresOnceAndLateSubscribersAreNotCalled) {
    int early = 0, late = 0;
    Tracker::AddAnalyticsReady([&] { ++early; });
    const Callback<> removed = Tracker::AddAnalyticsReady([&] { ++early; });
    Tracker::RemoveAnalyticsReady(removed);
    StartTracker();
    EXPECT_EQ(early, 1);
    Tracker::AddAnalyticsReady([&] { ++late; });
    StepSeconds(2.0);
    EXPECT_EQ(early, 1);
    EXPECT_EQ(late, 0);
}

TEST_F(TrackingTest, ADuplicateControllerRemovesItselfAndTheFirstStaysTheInstance) {
    StartTracker();
    auto* first = Analytics::TrackerController::Instance();
    auto* go = Create("Analytics2");
    go->AddComponent<Analytics::TrackerController>();
    // Checked without a clock step: the duplicate's object has to be gone by the time AddComponent
    // returns.
    EXPECT_FALSE(go->IsAlive());
    EXPECT_EQ(Analytics::TrackerController::Instance(), first);
}

TEST_F(TrackingTest, AdStatusParametersComeInMemberOrderAndEmptyOrNoneMembersAreOmitted) {
    StartTracker();
    AppEventTracker::PushRewardedAdEvent("spin", true);
    // Reachability is read when an event is pushed: the reward event above carries _yes and the
    // forced one below _no.
    Services::Get(W()).Phone().SetNetworkReachable(false);
    AppEventTracker::PushForcedAdEvent("next", 4, false);
    AdStatusEvent partial;
    partial.action = AdStatusEvent::Action::ForceAds;
    partial.result = AdStatusEvent::Result::Fail;
    Tracker::LogEvent(partial);  // empty position, NONE internet

    const auto ev = Events("ad_status");
    ASSERT_EQ(ev.size(), 3u);
    EXPECT_EQ(
        ev[0]["params"].dump(),
        R"({"action_name":"_ads_reward","status_Ad_position":"spin","status_result":"_succeed","status_internet":"_yes"})");
    EXPECT_EQ(
        ev[1]["params"].dump(),
        R"({"action_name":"_force_ads","status_Ad_position":"next","status_result":"_fail","status_internet":"_no"})");
    EXPECT_EQ(ev[2]["params"].dump(), R"({"action_name":"_force_ads","status_result":"_fail"})");
}

// The second argument of PushLevelEvent picks _start or _finish and the third sets use_help. The
// level is text in level_status but a number in level_status_day0, so the two are not
// interchangeable for whoever reads the logs.
TEST_F(TrackingTest, LevelEventsCarryTheirParameters) {
    StartTracker();
    AppEventTracker::PushLevelEvent(12, true, true);
    AppEventTracker::PushLevelEvent(12, false, false);
    AppEventTracker::PushLevelDay0Event(4, "win", "seek");
    AppEventTracker::SetUserPropertyLevel(13);
    const auto level = Events("level_status");
    ASSERT_EQ(level.size(), 2u);
    EXPECT_EQ(level[0]["params"].dump(), R"({"action_name":"_start","level":"12","use_help":"_yes"})");
    EXPECT_EQ(level[1]["params"].dump(), R"({"action_name":"_finish","level":"12","use_help":"_no"})");
    const auto day0 = Events("level_status_day0");
    ASSERT_EQ(day0.size(), 1u);
    EXPECT_EQ(day0[0]["params"].dump(), R"({"level":4,"result":"win","mode":"seek"})");
    // Without this flag the loop would pass on a log that holds no user property at all.
    bool property = false;
    for (auto& l : Lines("analytics.jsonl"))
        if (l["kind"] == "user_property") {
            property = true;
            EXPECT_EQ(l["name"], "unlock_level");
            EXPECT_EQ(l["value"], "13");
        }
    EXPECT_TRUE(property);
}

TEST_F(TrackingTest, FunnelNamesArePlainDecimal) {
    StartTracker();
    AppEventTracker::PushFullAdsSessionEvent(1, 3);
    AppEventTracker::PushRewardedAdsDayEvent(1, 10);
    // The two-digit 10 shows that numbers are written without padding or separators.
    EXPECT_EQ(EventNames(), (std::vector<std::string>{"session1_fullads_3", "day1_rewardads_10"}));
}

TEST_F(TrackingTest, OnlyMilestoneLevelsSendAnAttributionEventWithTheirOwnToken) {
    // Attribution does not wait for analytics readiness.
    for (int level = 1; level <= 21; ++level) AppEventTracker::TrackLevelMilestone(level);
    // Levels 1 to 21 were passed in rising order, so the tokens must come out in the order of the
    // milestone list, with nothing for the levels between or for 21.
    std::vector<std::string> tokens;
    for (auto& l : Lines("attribution.jsonl")) tokens.push_back(l["token"]);
    const auto& d = Services::Get(W()).Deployment();
    std::vector<std::string> expected;
    for (int level : {2, 3, 5, 7, 10, 12, 15, 20}) expected.push_back(d.LevelToken(level));
    EXPECT_EQ(tokens, expected);
    // The result tells whether the level is a milestone. These two calls come after the log was
    // read, so the second event for level 5 does not disturb the comparison above.
    EXPECT_FALSE(AppEventTracker::TrackLevelMilestone(4));
    EXPECT_TRUE(AppEventTracker::TrackLevelMilestone(5));
}

// The shipped deployment has a token for every milestone; a missing one or a token of a level
// that is no milestone is reported at start-up.
TEST_F(TrackingTest, MilestoneTokensAreCheckedAgainstTheMilestoneLevels) {
    const auto shipped = DeploymentSettings::Load(std::string(HIDEOUT_CONTENT_DIR) + "/deployment.json");
    for (int level : AppEventTracker::kMilestoneLevels) EXPECT_EQ(shipped.LevelToken(level).size(), 6u) << level;
    EXPECT_TRUE(AppEventTracker::CheckMilestoneTokens(shipped));

    DeploymentSettings missing = shipped;
    // The check works in both directions: 7 is a milestone left without a token, and 4 below has a
    // token without being a milestone.
    missing.levelTokens.erase(7);
    DeploymentSettings extra = shipped;
    extra.levelTokens[4] = "abc123";
    for (const DeploymentSettings* d : {&missing, &extra}) {
        // The problem count is shared by the whole process, so the test compares it with its value
        // just before the call instead of expecting a fixed number.
        const int problems = Log::ProblemCount();
        EXPECT_FALSE(AppEventTracker::CheckMilestoneTokens(*d));
        EXPECT_GT(Log::ProblemCount(), problems);
    }
}

TEST_F(TrackingTest, TheControllerSetsTheDeviceIdentifierAsTheUserId) {
    StartTracker();
    auto& s = Services::Get(W());
    const std::string id = s.Phone().DeviceIdentifier();
    EXPECT_EQ(id.size(), 32u);
    // UserId is read from the local implementation. The cast gives null for a different one, and
    // the assertion then stops the test before the pointer is used.
    auto* local = dynamic_cast<LocalAnalytics*>(&s.Analytics());
    ASSERT_NE(local, nullptr);
    EXPECT_EQ(local->UserId(), id);
}

}  // namespace
}  // namespace hideout::test
