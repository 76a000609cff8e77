/*
 * Drives the local ad network on a stepped world clock and checks which callbacks arrive, how
 * often, when and in what order. A test fills in a tuning and hands it to Make, which connects the
 * recorders, initialises the network and waits for its answer; the test then loads or shows an
 * advertisement, steps the clock and reads what was recorded. Timing is pinned by looking shortly
 * before and shortly after the expected moment. The tuning tests at the end need no fixture: they
 * parse JSON directly or let a new world read it from its data directory.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/services/local_ad_network.h"
#include "engine/services/services.h"
#include "services_test_util.h"
#include "support/test_world.h"

namespace hideout::test {
namespace {

const std::string kUnit = "0123456789abcdef";

// Records every callback of one format as "name@seconds".
struct Recorder {
    std::vector<std::string> calls;
    World* world = nullptr;
    // The stamp is the world clock in tenths of a second, rounded to a whole number: a load at 1.5
    // s is recorded as "loaded@15".
    std::string At(const std::string& what) {
        return what + "@" + std::to_string(static_cast<int>(std::lround(world->GetClock().Now() * 10)));
    }
    // The subscriptions capture this recorder's address, so it must not be moved or copied
    // elsewhere while events can still fire. The world is stored first because each callback reads
    // its clock.
    void Attach(AdFormatEvents& e, World& w) {
        world = &w;
        e.loaded.Subscribe([this](const AdInfo&) { calls.push_back(At("loaded")); });
        e.loadFailed.Subscribe([this](const std::string&, const AdError&) { calls.push_back(At("loadFailed")); });
        e.displayed.Subscribe([this](const AdInfo&) { calls.push_back(At("displayed")); });
        e.displayFailed.Subscribe([this](const AdInfo&, const AdError&) { calls.push_back(At("displayFailed")); });
        e.hidden.Subscribe([this](const AdInfo&) { calls.push_back(At("hidden")); });
        e.rewardReceived.Subscribe([this](const AdInfo&, const AdReward&) { calls.push_back(At("reward")); });
        e.revenuePaid.Subscribe([this](const AdInfo& i) {
            calls.push_back(At("revenue"));
            revenue += i.revenue;
        });
    }
    double revenue = 0;
    // Adding "@" makes the whole name match: "load" does not count "loaded@15". The rfind from
    // position 0 is a starts-with test, and its true or false is added as 1 or 0.
    size_t Count(const std::string& prefix) const {
        size_t n = 0;
        for (auto& c : calls) n += c.rfind(prefix + "@", 0) == 0;
        return n;
    }
};

class LocalAdNetworkTest : public TestWorld {
protected:
    // The tuning is set and the recorders are attached before Initialize, so the start already
    // runs under the faults and no event is missed. The wait covers the start latency, any
    // lateness and 0.1 s to spare, so tests begin their own timing after it.
    void Make(AdNetworkTuning tuning) {
        auto& services = Services::Get(W());
        services.LocalAds()->SetTuning(tuning);
        ads = services.LocalAds();
        inter.Attach(ads->interstitialEvents, W());
        rewarded.Attach(ads->rewardedEvents, W());
        ads->SetSdkKey("key");
        ads->Initialize([this](bool ok) { initResult = ok ? 1 : 0; });
        StepSeconds(tuning.initLatencySeconds + tuning.lateSeconds + 0.1);
    }
    LocalAdNetwork* ads = nullptr;
    Recorder inter, rewarded;
    // Stays -1 until the start is answered, so a reported failure (0) differs from silence.
    int initResult = -1;
};

TEST_F(LocalAdNetworkTest, LoadTakesItsLatencyOnTheWorldClockThenTheUnitIsReady) {
    AdNetworkTuning t;
    t.loadLatencySeconds = 2.0;
    Make(t);
    ASSERT_EQ(initResult, 1);
    ads->LoadInterstitial(kUnit);
    // The load takes 2.0 s: at 1.9 s nothing may have happened, and at 2.1 s the unit must be
    // ready.
    StepSeconds(1.9);
    EXPECT_FALSE(ads->IsInterstitialReady(kUnit));
    EXPECT_EQ(inter.calls.size(), 0u);
    StepSeconds(0.2);
    EXPECT_TRUE(ads->IsInterstitialReady(kUnit));
    EXPECT_EQ(inter.Count("loaded"), 1u);
}

TEST_F(LocalAdNetworkTest, NoFillReportsALoadFailure) {
    AdNetworkTuning t;
    t.fillRate = 0.0;
    Make(t);
    ads->LoadRewardedAd(kUnit);
    StepSeconds(1.5);
    EXPECT_EQ(rewarded.Count("loadFailed"), 1u);
    EXPECT_FALSE(ads->IsRewardedAdReady(kUnit));
}

TEST_F(LocalAdNetworkTest, ARewardedShowRunsItsCountdownEarnsTheRewardAndClosesByItselfHeadless) {
    AdNetworkTuning t;
    t.loadLatencySeconds = 0.5;
    t.adLengthSeconds = 5.0;
    t.rewardSeconds = 4.0;
    t.rewardedRevenue = 0.02;
    Make(t);
    ads->LoadRewardedAd(kUnit);
    StepSeconds(1.0);
    // Drops the record of the load, so that the first entry checked below belongs to the show.
    rewarded.calls.clear();
    const double shownAt = W().GetClock().Now();
    ads->ShowRewardedAd(kUnit, "spin");
    EXPECT_FALSE(ads->IsRewardedAdReady(kUnit)) << "a loaded advertisement shows once";
    EXPECT_TRUE(ads->IsShowingFullScreen());
    // The reward is due at 4.0 s and the end at 5.0 s. The checks fall at 3.9 s (no reward), 4.1 s
    // (reward, still on screen) and 5.1 s (closed with no input).
    StepSeconds(3.9);
    EXPECT_EQ(rewarded.Count("reward"), 0u);
    StepSeconds(0.2);
    EXPECT_EQ(rewarded.Count("reward"), 1u);
    EXPECT_TRUE(ads->IsShowingFullScreen());
    StepSeconds(1.0);
    EXPECT_FALSE(ads->IsShowingFullScreen());
    // Stops on a missing entry, because front and back on an empty vector are undefined.
    ASSERT_EQ(rewarded.Count("hidden"), 1u);
    EXPECT_EQ(rewarded.calls.front().substr(0, 9), "displayed");
    EXPECT_EQ(rewarded.calls.back().substr(0, 6), "hidden");
    EXPECT_DOUBLE_EQ(rewarded.revenue, 0.02);
    EXPECT_NEAR(W().GetClock().Now() - shownAt, 5.1, 0.05);
}

TEST_F(LocalAdNetworkTest, ARewardLongerThanTheAdvertisementIsNeverEarned) {
    AdNetworkTuning t;
    t.adLengthSeconds = 2.0;
    t.rewardSeconds = 3.0;
    Make(t);
    ads->LoadRewardedAd(kUnit);
    StepSeconds(1.2);
    ads->ShowRewardedAd(kUnit);
    // The advertisement ends at 2 s, before the 3 s the reward needs, so it closes without one
    // even though the clock runs on to 4 s.
    StepSeconds(4.0);
    EXPECT_EQ(rewarded.Count("hidden"), 1u);
    EXPECT_EQ(rewarded.Count("reward"), 0u);
}

TEST_F(LocalAdNetworkTest, AnAdvertisementClaimingDaysOffersItsCloseAfterTheLongestTimeOnScreen) {
    AdNetworkTuning t;
    // Three days are 259200 s. The network must not hold the screen that long, so the close comes
    // at kMaxFullScreenSeconds.
    t.adLengthSeconds = 3 * 86400.0;
    Make(t);
    ads->LoadRewardedAd(kUnit);
    StepSeconds(1.2);
    ads->ShowRewardedAd(kUnit);
    // The cast to a reference throws if the presenter is of another type, so the test fails here
    // instead of reading a wrong object.
    auto& headless = dynamic_cast<HeadlessAdPresenter&>(ads->Presenter());
    StepSeconds(AdNetwork::kMaxFullScreenSeconds - 1.0);
    EXPECT_TRUE(ads->IsShowingFullScreen());
    EXPECT_NEAR(headless.secondsLeft, 1.0, 0.05) << "the countdown shows the time the close comes, not days";
    // The cap shortens the time on screen but does not cost the player the reward, which has been
    // earned before the close.
    EXPECT_EQ(rewarded.Count("reward"), 1u);
    StepSeconds(1.2);
    EXPECT_FALSE(ads->IsShowingFullScreen());
    EXPECT_EQ(rewarded.Count("hidden"), 1u);
}

TEST_F(LocalAdNetworkTest, ShowingAnUnloadedUnitFailsToDisplay) {
    Make({});
    ads->ShowInterstitial(kUnit);
    // No load was requested, so the failure has no latency to wait for and must arrive within two
    // frames.
    StepFrames(2);
    EXPECT_EQ(inter.Count("displayFailed"), 1u);
    EXPECT_FALSE(ads->IsShowingFullScreen());
}

TEST_F(LocalAdNetworkTest, MisbehaviourSwitchesChangeTheCallbacks) {
    {
        AdNetworkTuning t;
        t.callBackTwice = true;
        Make(t);
        ads->LoadInterstitial(kUnit);
        StepSeconds(1.2);
        EXPECT_EQ(inter.Count("loaded"), 2u);
        ads->ShowInterstitial(kUnit);
        // Six seconds outlast the default advertisement, so the close has been reported, twice
        // like the load and the revenue.
        StepSeconds(6.0);
        EXPECT_EQ(inter.Count("hidden"), 2u);
        EXPECT_EQ(inter.Count("revenue"), 2u);
    }
}

TEST_F(LocalAdNetworkTest, NeverCallBackLeavesLoadsAndShowsSilent) {
    AdNetworkTuning t;
    t.neverCallBack = true;
    Make(t);
    ads->LoadInterstitial(kUnit);
    StepSeconds(5.0);
    EXPECT_TRUE(inter.calls.empty());
    // The load is not just silent: the unit does not become ready behind the caller's back either.
    EXPECT_FALSE(ads->IsInterstitialReady(kUnit));
}

TEST_F(LocalAdNetworkTest, LateSecondsDelaysEveryCallback) {
    AdNetworkTuning t;
    t.lateSeconds = 3.0;
    Make(t);
    const double start = W().GetClock().Now();
    ads->LoadInterstitial(kUnit);
    // The 3 s of lateness come on top of the default load time of about 1 s, so the callback is
    // due near 4 s: not at 3.9 s, but by 4.1 s.
    StepSeconds(3.9);
    EXPECT_EQ(inter.Count("loaded"), 0u);
    StepSeconds(0.2);
    EXPECT_EQ(inter.Count("loaded"), 1u);
    EXPECT_GE(W().GetClock().Now() - start, 4.0);
}

TEST_F(LocalAdNetworkTest, OutOfOrderDeliversTheHiddenCallbackBeforeTheDisplayedOne) {
    AdNetworkTuning t;
    t.outOfOrder = true;
    Make(t);
    ads->LoadInterstitial(kUnit);
    StepSeconds(1.2);
    inter.calls.clear();
    ads->ShowInterstitial(kUnit);
    StepSeconds(2.0);
    EXPECT_TRUE(inter.calls.empty()) << "nothing arrives while the advertisement shows";
    StepSeconds(4.0);
    // The three entries must exist before they are indexed. They are held until the advertisement
    // has ended, then arrive with the close first and the display last.
    ASSERT_EQ(inter.calls.size(), 3u);
    EXPECT_EQ(inter.calls[0].substr(0, 6), "hidden");
    EXPECT_EQ(inter.calls[2].substr(0, 9), "displayed");
}

TEST_F(LocalAdNetworkTest, FailInitReportsFailureAndLoadsFail) {
    AdNetworkTuning t;
    t.failInit = true;
    Make(t);
    EXPECT_EQ(initResult, 0);
    EXPECT_FALSE(ads->IsInitialized());
    ads->LoadInterstitial(kUnit);
    StepSeconds(1.5);
    // After a failed start a load is still answered, with a failure, so a caller is not left
    // waiting.
    EXPECT_EQ(inter.Count("loadFailed"), 1u);
}

TEST_F(LocalAdNetworkTest, AShownBannerPaysOneImpressionPerRefresh) {
    AdNetworkTuning t;
    t.loadLatencySeconds = 1.0;
    t.bannerRefreshSeconds = 10.0;
    Make(t);
    Recorder banner;
    banner.Attach(ads->bannerEvents, W());
    ads->CreateBanner(kUnit, BannerPosition::BottomCenter);
    ads->ShowBanner(kUnit);
    auto& presenter = static_cast<HeadlessAdPresenter&>(ads->Presenter());
    // Checked before any stepping: the banner counts as visible at once, although its first load
    // still takes 1 s.
    EXPECT_TRUE(presenter.bannerVisible);
    // The load ends at 1 s and each refresh takes 10 s, so impressions fall at about 1, 11 and 21
    // s: three by 21.5 s.
    StepSeconds(21.5);
    EXPECT_EQ(banner.Count("revenue"), 3u);
    ads->HideBanner(kUnit);
    EXPECT_FALSE(presenter.bannerVisible);
    // Without the hide, these 30 s would bring further payments at about 31, 41 and 51 s.
    StepSeconds(30.0);
    EXPECT_EQ(banner.Count("revenue"), 3u);
}

// Nonsense tuning values are clamped or ignored, each with a log line.
TEST(AdNetworkTuning, NonsenseValuesAreClampedOrIgnored) {
    const AdNetworkTuning def;
    struct Case {
        const char* json;
        double AdNetworkTuning::*field;
        double expected;
    };
    // A number outside its range moves to the nearest limit: 1.5 becomes 1.0, and a length of 0
    // becomes 0.1. A value of the wrong type, or one too large for a double such as 1e999, keeps
    // the default. Revenue may be a single number or an object with a value per format.
    const Case cases[] = {
        {R"({"fillRate": 1.5})", &AdNetworkTuning::fillRate, 1.0},
        {R"({"fillRate": -0.2})", &AdNetworkTuning::fillRate, 0.0},
        {R"({"fillRate": "often"})", &AdNetworkTuning::fillRate, def.fillRate},
        {R"({"displayFailureRate": 7})", &AdNetworkTuning::displayFailureRate, 1.0},
        {R"({"loadLatencySeconds": -3})", &AdNetworkTuning::loadLatencySeconds, 0.0},
        {R"({"loadLatencySeconds": 1e999})", &AdNetworkTuning::loadLatencySeconds, def.loadLatencySeconds},
        {R"({"adLengthSeconds": null})", &AdNetworkTuning::adLengthSeconds, def.adLengthSeconds},
        {R"({"adLengthSeconds": 0})", &AdNetworkTuning::adLengthSeconds, 0.1},
        {R"({"lateSeconds": -1})", &AdNetworkTuning::lateSeconds, 0.0},
        {R"({"revenuePerImpression": -0.5})", &AdNetworkTuning::interstitialRevenue, 0.0},
        {R"({"revenuePerImpression": {"rewarded": [1]}})", &AdNetworkTuning::rewardedRevenue, def.rewardedRevenue},
    };
    for (const Case& c : cases) {
        const int problems = Log::ProblemCount();
        const AdNetworkTuning t = AdNetworkTuning::Parse(c.json, "ad_network.json");
        const double got = t.*(c.field);
        EXPECT_TRUE(std::isfinite(got)) << c.json;
        EXPECT_DOUBLE_EQ(got, c.expected) << c.json;
        // The count is a running total for the whole process, so only its growth during this parse
        // matters.
        EXPECT_GT(Log::ProblemCount(), problems) << c.json;
    }
    // Switches accept only true or false: neither 1 nor "yes" turns one on. A negative seed is
    // ignored, not converted to a large unsigned number.
    const AdNetworkTuning s = AdNetworkTuning::Parse(R"({"seed": -4, "neverCallBack": 1, "failInit": "yes"})", "x");
    EXPECT_EQ(s.seed, def.seed);
    EXPECT_FALSE(s.neverCallBack);
    EXPECT_FALSE(s.failInit);
    // Text that is not complete JSON gives a usable tuning with default values.
    const AdNetworkTuning g = AdNetworkTuning::Parse("[1, 2", "x");
    EXPECT_DOUBLE_EQ(g.fillRate, def.fillRate);
}

TEST(AdNetworkTuning, TheDataDirectoryFileTunesTheInstalledNetwork) {
    TempDir dir;
    // The file is written before the world is created, and no SetTuning call follows, so the
    // values checked below can only have come from the data directory.
    WriteText(dir.File("ad_network.json"),
              R"({"fillRate": 0.25, "adLengthSeconds": 8, "seed": 99, "outOfOrder": true})");
    WorldSettings ws;
    ws.dataDir = dir.Path();
    World world(ws);
    const AdNetworkTuning& t = Services::Get(world).LocalAds()->Tuning();
    EXPECT_DOUBLE_EQ(t.fillRate, 0.25);
    EXPECT_DOUBLE_EQ(t.adLengthSeconds, 8.0);
    EXPECT_EQ(t.seed, 99u);
    EXPECT_TRUE(t.outOfOrder);
}

}  // namespace
}  // namespace hideout::test
