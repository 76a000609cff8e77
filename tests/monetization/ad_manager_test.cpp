/*
 * Runs an AdManager in a headless world and checks when it shows advertisements, which callbacks
 * it runs in what order, how it retries loads, and which revenue and funnel events it writes. A
 * typical test calls StartAds, asks for an advertisement, steps the clock and reads a Calls
 * record, the profile counters or the logged events. The outcome also depends on state outside the
 * manager: the network tuning, the UserData profile and the RemoteConfigControl statics. Values
 * that shape the start wait or the counters must therefore be set before StartAds.
 */
#include "monetization_fixture.h"

#include <cmath>

#include "engine/core/log.h"

namespace hideout::test {
namespace {

// Fast advertisements: loads in 0.5 s, 2 s long, reward at 1 s.
AdNetworkTuning Quick() {
    // The reward falls halfway through the advertisement, so a test can stop between the reward
    // and the close, for example 1.5 s after the show.
    AdNetworkTuning t;
    t.loadLatencySeconds = 0.5;
    t.adLengthSeconds = 2.0;
    t.rewardSeconds = 1.0;
    return t;
}

// Records how often each callback ran and the order across all three. The callbacks hold a pointer
// to this object, so it must stay in place until closed has run.
struct Calls {
    int closed = 0, succeeded = 0, failed = 0;
    std::vector<std::string> order;
    AdManager::AdCallback Closed() {
        return [this] {
            ++closed;
            order.push_back("closed");
        };
    }
    AdManager::AdCallback Succeeded() {
        return [this] {
            ++succeeded;
            order.push_back("succeeded");
        };
    }
    AdManager::AdCallback Failed() {
        return [this] {
            ++failed;
            order.push_back("failed");
        };
    }
};

class AdManagerTest : public MonetizationTest {};

// The first request is refused with no clock step, so its closed runs inside ShowInterstitialAd
// itself. Callers must be ready for closed before the call returns.
TEST_F(AdManagerTest, NoInterstitialDuringTheStartIntervalThenOneWithItsCallbacksOnce) {
    AdManager* ads = StartAds(Quick());
    EXPECT_FALSE(ads->doneAdsInterval);
    Calls early;
    ads->ShowInterstitialAd(early.Closed(), early.Succeeded(), early.Failed());
    EXPECT_EQ(early.order, (std::vector<std::string>{"closed"})) << "inside the interval only closed runs";

    StepSeconds(29.0);  // the start wait: 30 s of real time from the first frame
    EXPECT_TRUE(ads->doneAdsInterval);
    Calls c;
    ads->ShowInterstitialAd(c.Closed(), c.Succeeded(), c.Failed());
    EXPECT_FALSE(ads->doneAdsInterval);
    EXPECT_EQ(c.closed, 0) << "closed waits for the advertisement to be hidden";
    StepSeconds(3.0);
    EXPECT_EQ(c.order, (std::vector<std::string>{"succeeded", "closed"}));
    EXPECT_EQ(UserData::current->fullAdsCount, 1);

    // The interval restarted at the close: the next request within 30 s only closes.
    Calls next;
    // The close came about 2 s into the last 3 s step, so this point is about 21 s into the new
    // interval. The 11 s further down bring it to about 32 s, past the 30.
    StepSeconds(20.0);
    ads->ShowInterstitialAd(next.Closed(), next.Succeeded(), next.Failed());
    EXPECT_EQ(next.order, (std::vector<std::string>{"closed"}));
    StepSeconds(11.0);
    EXPECT_TRUE(ads->doneAdsInterval);
}

// The interval counts from the latest full-screen advertisement: a wait started earlier (here
// the start wait) ending first does not let an interstitial through.
TEST_F(AdManagerTest, ANewerWaitReplacesTheOlderOne) {
    AdManager* ads = StartAds(Quick());
    // The start wait runs to t=30. A reward earned at about t=16 starts a wait to t=46.
    StepSeconds(14.0);
    int rewards = 0;
    ads->ShowRewardedAd([&] { ++rewards; });
    StepSeconds(1.5);
    EXPECT_FALSE(ads->doneAdsInterval);
    StepSeconds(14.0);  // t ~ 30.3: the start wait would have ended here
    EXPECT_FALSE(ads->doneAdsInterval);
    EXPECT_EQ(rewards, 1);
    Calls c;
    ads->ShowInterstitialAd(c.Closed(), c.Succeeded(), c.Failed());
    EXPECT_EQ(c.order, (std::vector<std::string>{"closed"})) << "the reward 15 s ago still blocks it";
    StepSeconds(16.0);  // t ~ 46.3: 30 s after the reward
    EXPECT_TRUE(ads->doneAdsInterval);
    Calls later;
    ads->ShowInterstitialAd(later.Closed(), later.Succeeded(), later.Failed());
    StepSeconds(3.0);
    EXPECT_EQ(later.order, (std::vector<std::string>{"succeeded", "closed"}));
}

TEST_F(AdManagerTest, ARewardEarnedBlocksTheNextInterstitial) {
    AdManager* ads = StartAds(Quick());
    StepSeconds(30.0);
    ASSERT_TRUE(ads->doneAdsInterval);
    int rewards = 0;
    ads->ShowRewardedAd([&] { ++rewards; });
    StepSeconds(3.0);
    Calls c;
    ads->ShowInterstitialAd(c.Closed(), c.Succeeded(), c.Failed());
    EXPECT_EQ(c.order, (std::vector<std::string>{"closed"}));
}

// The interval has to pass first, since a request inside it runs closed alone. Here both callbacks
// run during the call, failed first, so a caller that goes on in closed already knows of the
// failure.
TEST_F(AdManagerTest, NoInterstitialReadyReportsFailedThenClosed) {
    AdNetworkTuning t = Quick();
    t.fillRate = 0.0;
    AdManager* ads = StartAds(t);
    StepSeconds(30.0);
    Calls c;
    ads->ShowInterstitialAd(c.Closed(), c.Succeeded(), c.Failed());
    EXPECT_EQ(c.order, (std::vector<std::string>{"failed", "closed"}));
    EXPECT_TRUE(ads->doneAdsInterval) << "nothing was shown, so no interval starts";
}

// StartAds is not used because the listener has to be in place before the manager asks for its
// first load. With no load latency, the time between failures is the back-off alone.
TEST_F(AdManagerTest, LoadFailuresRetryWithADoublingBackOffUpTo64Seconds) {
    AdNetworkTuning t;
    t.fillRate = 0.0;
    t.loadLatencySeconds = 0.0;
    Services::Get(W()).LocalAds()->SetTuning(t);
    std::vector<double> failures;
    Net().interstitialEvents.loadFailed.Subscribe(
        [&](const std::string&, const AdError&) { failures.push_back(W().GetClock().Now()); });
    auto* ads = Create("AdManager")->AddComponent<AdManager>();
    // The eight gaps add up to 2+4+8+16+32+64+64+64 = 254 s, so 260 s leave room for the ninth
    // failure. The 0.05 s step keeps frame rounding inside the 0.15 s tolerance.
    StepSeconds(260.0, 0.05);
    ASSERT_GE(failures.size(), 9u);
    const double expected[] = {2, 4, 8, 16, 32, 64, 64, 64};
    for (size_t i = 0; i < 8; ++i) EXPECT_NEAR(failures[i + 1] - failures[i], expected[i], 0.15) << "gap " << i;
    EXPECT_GE(ads->interstitialRetryAttempt, 9);
}

TEST_F(AdManagerTest, IntervalsCountRealTimeWhileRetriesCountGameTime) {
    AdNetworkTuning t = Quick();
    t.fillRate = 0.0;
    AdManager* ads = StartAds(t);
    const int attempts = ads->interstitialRetryAttempt;
    W().time.timeScale = 0.0f;
    StepSeconds(31.0);
    EXPECT_TRUE(ads->doneAdsInterval) << "the interval runs on real time";
    EXPECT_EQ(ads->interstitialRetryAttempt, attempts) << "retries wait on game time, which is stopped";
    W().time.timeScale = 1.0f;
    // Covers the rest of the first 2 s back-off and the 0.5 s until the retried load fails in
    // turn.
    StepSeconds(3.0);
    EXPECT_GT(ads->interstitialRetryAttempt, attempts);
}

TEST_F(AdManagerTest, ALoadTheNetworkNeverAnswersIsRetried) {
    AdNetworkTuning t = Quick();
    t.neverCallBack = true;
    AdManager* ads = StartAds(t);
    EXPECT_EQ(ads->interstitialRetryAttempt, 0);
    StepSeconds(AdManager::kLoadTimeoutSeconds + 1.0);
    EXPECT_EQ(ads->interstitialRetryAttempt, 1);
    EXPECT_EQ(ads->rewardedRetryAttempt, 1);
    // The time-out was counted about 1.7 s ago: 0.7 s of the load had passed when StartAds
    // returned, and 1 s was added to the limit. The 2 s back-off is still running, so the retry
    // meets the new tuning.
    t.neverCallBack = false;
    Net().SetTuning(t);
    StepSeconds(3.0);
    EXPECT_EQ(ads->interstitialRetryAttempt, 0);
    EXPECT_TRUE(Net().IsInterstitialReady(ads->InterstitialAdUnitId()));
}

TEST_F(AdManagerTest, ASuccessfulLoadResetsTheBackOff) {
    AdNetworkTuning t = Quick();
    t.fillRate = 0.0;
    AdManager* ads = StartAds(t);
    // Counted from the first load, failures fall at about 0.5 s, 3 s (after a 2 s wait) and 7.5 s
    // (after a 4 s wait), with 0.5 s of latency in each try. The next wait is 8 s, which the 20 s
    // below cover.
    StepSeconds(7.0);
    EXPECT_GE(ads->interstitialRetryAttempt, 2);
    t.fillRate = 1.0;
    Net().SetTuning(t);
    StepSeconds(20.0);
    EXPECT_EQ(ads->interstitialRetryAttempt, 0);
    EXPECT_TRUE(Net().IsInterstitialReady(ads->InterstitialAdUnitId()));
}

// Whatever the network does with its callbacks, closed runs exactly once per request.
TEST_F(AdManagerTest, ClosedRunsExactlyOnceWhenTheNetworkMisbehaves) {
    struct Case {
        const char* name;
        bool twice, never, outOfOrder;
        double late;
    };
    const Case cases[] = {
        {"benign", false, false, false, 0.0},       {"callBackTwice", true, false, false, 0.0},
        {"neverCallBack", false, true, false, 0.0}, {"outOfOrder", false, false, true, 0.0},
        {"lateSeconds", false, false, false, 4.0},
    };
    for (const Case& k : cases) {
        // Each row needs a world, profile and statics of its own, because fullAdsCount and the
        // running interval would otherwise carry over from the row before.
        TearDown();
        SetUp();
        AdManager* ads = StartAds(Quick());
        StepSeconds(30.0);
        ASSERT_TRUE(Net().IsInterstitialReady(ads->InterstitialAdUnitId())) << k.name;
        // The bad behaviour is switched on after the load: with neverCallBack set from the start
        // there would be no loaded advertisement to show.
        AdNetworkTuning t = Quick();
        t.callBackTwice = k.twice;
        t.neverCallBack = k.never;
        t.outOfOrder = k.outOfOrder;
        t.lateSeconds = k.late;
        Net().SetTuning(t);
        Calls c;
        ads->ShowInterstitialAd(c.Closed(), c.Succeeded(), c.Failed());
        // Leaves room for the 2 s advertisement, the 4 s delay of the late row and the grace time
        // after which the manager ends a request by itself.
        StepSeconds(AdManager::kCallbackGraceSeconds + 8.0);
        EXPECT_EQ(c.closed, 1) << k.name;
        EXPECT_LE(c.succeeded, 1) << k.name;
        EXPECT_EQ(c.order.back(), "closed") << k.name;
        EXPECT_EQ(UserData::current->fullAdsCount, 1) << k.name;
    }
}

// A provider whose full-screen advertisements, once shown, claim the screen for good and never
// report anything again; loads fill on the next frame.
class StuckScreenNetwork final : public AdNetwork {
public:
    explicit StuckScreenNetwork(ServiceTimers& timers) : timers_(timers) {}
    void SetSdkKey(const std::string&) override {}
    void Initialize(std::function<void(bool)> onDone) override {
        timers_.After(0.0, [onDone] { onDone(true); });
    }
    bool IsInitialized() const override { return true; }
    void LoadInterstitial(const std::string& unit) override { Load(unit, interstitialEvents, interstitialReady_); }
    bool IsInterstitialReady(const std::string&) const override { return interstitialReady_; }
    void ShowInterstitial(const std::string& unit, const std::string&) override { Show(unit, interstitialEvents); }
    void LoadRewardedAd(const std::string& unit) override {
        // Lets the test see that the manager has ended a rewarded request and asked for the next
        // advertisement.
        ++rewardedLoads;
        Load(unit, rewardedEvents, rewardedReady_);
    }
    bool IsRewardedAdReady(const std::string&) const override { return rewardedReady_; }
    void ShowRewardedAd(const std::string& unit, const std::string&) override {
        rewardedReady_ = false;
        Show(unit, rewardedEvents);
    }
    void CreateBanner(const std::string&, BannerPosition) override {}
    void SetBannerBackgroundColor(const std::string&, Color) override {}
    void ShowBanner(const std::string&) override {}
    void HideBanner(const std::string&) override {}
    bool IsBannerShowing(const std::string&) const override { return false; }
    bool IsShowingFullScreen() const override { return showing_; }

    int rewardedLoads = 0;

private:
    void Load(const std::string& unit, AdFormatEvents& events, bool& ready) {
        // unit is copied because the caller's string may be gone when the timer fires. events and
        // ready refer to members, so this object must outlive the timers it has started.
        timers_.After(0.0, [unit, &events, &ready] {
            ready = true;
            AdInfo info;
            info.adUnitId = unit;
            events.loaded.Raise(info);
        });
    }
    void Show(const std::string& unit, AdFormatEvents& events) {
        showing_ = true;
        timers_.After(0.0, [unit, &events] {
            AdInfo info;
            info.adUnitId = unit;
            events.displayed.Raise(info);
        });
    }
    ServiceTimers& timers_;
    bool interstitialReady_ = false, rewardedReady_ = false, showing_ = false;
};

TEST_F(AdManagerTest, AnAdvertisementTheNetworkKeepsOnTheScreenForGoodEndsItsRequest) {
    Services& services = Services::Get(W());
    auto owned = std::make_unique<StuckScreenNetwork>(services.Timers());
    // Taken before the move, since the services own the object from SetAds on. Moving a unique_ptr
    // leaves the object where it is, so net stays valid.
    StuckScreenNetwork& net = *owned;
    services.SetAds(std::move(owned));
    auto* ads = Create("AdManager")->AddComponent<AdManager>();
    StepSeconds(RemoteConfigControl::kDefaultInterval + 1.0);  // past the first interval
    const double overdue = AdNetwork::kMaxFullScreenSeconds + AdManager::kCallbackGraceSeconds;

    Calls c;
    ads->ShowInterstitialAd(c.Closed(), c.Succeeded(), c.Failed());
    // First 1 s short of the limit, then 0.5 s past it, which ties the end to the longest screen
    // time plus the grace.
    StepSeconds(overdue - 1.0);
    EXPECT_EQ(c.closed, 0) << "an advertisement may take its time on the screen";
    StepSeconds(1.5);
    EXPECT_EQ(c.closed, 1) << "the caller goes on once the longest time on the screen has passed";
    EXPECT_EQ(c.order, (std::vector<std::string>{"succeeded", "closed"}));

    // A rewarded one that never leaves: rewarded offers come back the same way.
    StepSeconds(RemoteConfigControl::kDefaultInterval + 1.0);
    // Read just before the show, so the extra load counted below belongs to the end of this
    // request. showing_ is still true from the interstitial when the request is made.
    const int loads = net.rewardedLoads;
    ads->ShowRewardedAd([] {}, [] {});
    StepSeconds(overdue + 0.5);
    EXPECT_EQ(net.rewardedLoads, loads + 1);
}

TEST_F(AdManagerTest, ARewardReportedTwicePaysOutOnceAQuarterSecondLater) {
    AdNetworkTuning t = Quick();
    AdManager* ads = StartAds(t);
    t.callBackTwice = true;
    Net().SetTuning(t);
    int paid = 0, failed = 0;
    double paidAt = -1, rewardAt = -1;
    Net().rewardedEvents.rewardReceived.Subscribe([&](const AdInfo&, const AdReward&) {
        // Keeps the time of the first of the two reports; the quarter second is measured from that
        // one.
        if (rewardAt < 0) rewardAt = W().GetClock().Now();
    });
    ads->ShowRewardedAd(
        [&] {
            ++paid;
            paidAt = W().GetClock().Now();
        },
        [&] { ++failed; });
    StepSeconds(4.0);
    EXPECT_EQ(paid, 1);
    EXPECT_EQ(failed, 0);
    EXPECT_NEAR(paidAt - rewardAt, 0.25, 0.04);
    EXPECT_EQ(UserData::current->rewardAdsCount, 1);
}

TEST_F(AdManagerTest, ARewardedAdvertisementClosedBeforeTheRewardCallsNeitherCallback) {
    AdNetworkTuning t = Quick();
    t.rewardSeconds = 5.0;  // longer than the advertisement
    AdManager* ads = StartAds(t);
    int paid = 0, failed = 0;
    ads->ShowRewardedAd([&] { ++paid; }, [&] { ++failed; });
    // The advertisement closes at 2 s, before its reward at 5 s. Such a close is not a failure, so
    // a caller that waits for one of the two callbacks hears nothing.
    StepSeconds(4.0);
    EXPECT_EQ(paid + failed, 0);
    EXPECT_EQ(UserData::current->rewardAdsCount, 0);
}

TEST_F(AdManagerTest, AFailedRewardedRequestCallsFailedAndLeavesTheToastToTheCaller) {
    AdNetworkTuning t = Quick();
    t.fillRate = 0.0;
    AdManager* ads = StartAds(t);
    std::vector<std::string> toasts;
    Services::Get(W()).Phone().toastShown.Subscribe([&](const std::string& s) { toasts.push_back(s); });
    int paid = 0, failed = 0;
    ads->ShowRewardedAd([&] { ++paid; }, [&] { ++failed; });
    EXPECT_EQ(failed, 1);
    EXPECT_EQ(paid, 0);
    EXPECT_TRUE(toasts.empty()) << "the screen that asked shows the toast, once";
}

TEST_F(AdManagerTest, TheBannerAppearsASecondAfterInitialisationUnlessAdsAreRemoved) {
    for (bool removed : {false, true}) {
        TearDown();
        SetUp();
        // SetUp unloads the profile, so one is loaded here before removedAds can be set. Both
        // steps come before the manager starts and decides on the banner.
        UserData::Load(false);
        UserData::current->removedAds = removed;
        AdManager* ads = StartAds(Quick());
        // StartAds ended about 0.7 s after initialisation, so this reaches about 1.9 s, past the
        // banner's delay of one second.
        StepSeconds(1.2);
        EXPECT_EQ(Net().IsBannerShowing(ads->BannerAdUnitId()), !removed);
        ads->HideBanner();
        EXPECT_FALSE(Net().IsBannerShowing(ads->BannerAdUnitId()));
    }
}

TEST_F(AdManagerTest, RevenueAccumulatesToTheThresholdThenStartsAgain) {
    StartTracker();
    AdManager* ads = StartAds(Quick());
    AdInfo info;
    info.adUnitId = "0011223344556677";
    info.formatLabel = "INTER";
    info.networkName = "LocalNetwork";
    info.placement = "next";
    info.revenue = 0.004;
    auto thresholdEvents = [&] { return Events("ad_revenue_with_threshold").size(); };
    // The default threshold is 0.01. The cached sum goes 0.004, 0.008, 0.012: the third payment
    // reaches it, the whole 0.012 is sent and the cache returns to zero, with no 0.002 carried
    // over. Total_Revenue keeps its sum.
    ads->OnAdRevenuePaid(info);
    ads->OnAdRevenuePaid(info);
    EXPECT_EQ(thresholdEvents(), 0u);
    ads->OnAdRevenuePaid(info);
    ASSERT_EQ(thresholdEvents(), 1u);
    const auto ev = Events("ad_revenue_with_threshold")[0];
    EXPECT_EQ(Keys(ev["params"]), (std::vector<std::string>{"currency", "value"}));
    EXPECT_NEAR(ev["params"]["value"].get<double>(), 0.012, 1e-6);
    Preferences& prefs = GamePrefs::Get(W());
    EXPECT_FLOAT_EQ(prefs.GetFloat("TaichiTroasCache"), 0.0f);
    EXPECT_NEAR(prefs.GetFloat("Total_Revenue"), 0.012, 1e-6);
    ads->OnAdRevenuePaid(info);
    EXPECT_NEAR(prefs.GetFloat("TaichiTroasCache"), 0.004, 1e-6);

    const auto impressions = Events("paid_ad_impression");
    ASSERT_EQ(impressions.size(), 4u);
    EXPECT_EQ(Keys(impressions[0]["params"]),
              (std::vector<std::string>{"ad_platform", "ad_unit", "ad_format", "ad_network", "currency", "value"}));
    EXPECT_EQ(impressions[0]["params"]["ad_platform"], "Applovin");
    EXPECT_DOUBLE_EQ(impressions[0]["params"]["value"].get<double>(), 0.004);

    int thresholdRecords = 0, revenueRecords = 0;
    // Attribution gets two kinds of record: an event with the deployment's token when the
    // threshold is reached, and an ad_revenue line for each impression, hence one against four.
    for (auto& l : Lines("attribution.jsonl")) {
        if (l["kind"] == "event") {
            ++thresholdRecords;
            EXPECT_EQ(l["token"], Services::Get(W()).Deployment().thresholdToken);
            EXPECT_EQ(l["currency"], "USD");
        } else if (l["kind"] == "ad_revenue") {
            ++revenueRecords;
            EXPECT_EQ(l["source"], "applovin_max_sdk");
            EXPECT_EQ(l["placement"], "next");
        }
    }
    EXPECT_EQ(thresholdRecords, 1);
    EXPECT_EQ(revenueRecords, 4);

    AdInfo none;  // missing advertisement information
    ads->OnAdRevenuePaid(none);
    EXPECT_EQ(Events("paid_ad_impression").size(), 4u);
}

TEST_F(AdManagerTest, AZeroThresholdSendsTheThresholdEventWithEveryImpression) {
    AdManager* ads = StartAds(Quick());
    // Any cached sum reaches a threshold of zero, so a payment of 0.001 is enough to send the
    // event and start again.
    RemoteConfigControl::Instance()->revenueThreshold = 0.0f;
    AdInfo info;
    info.adUnitId = "0011223344556677";
    info.revenue = 0.001;
    for (int i = 0; i < 3; ++i) ads->OnAdRevenuePaid(info);
    EXPECT_EQ(Events("ad_revenue_with_threshold").size(), 3u);
}

TEST_F(AdManagerTest, RealImpressionsAreReportedOnceEachEvenWhenReportedTwice) {
    AdNetworkTuning t = Quick();
    t.interstitialRevenue = 0.005;
    AdManager* ads = StartAds(t);
    StepSeconds(30.0);
    t.callBackTwice = true;
    Net().SetTuning(t);
    Calls c;
    ads->ShowInterstitialAd(c.Closed());
    StepSeconds(3.0);
    int interstitialImpressions = 0;
    // Counts INTER alone, because other formats may have reported impressions during the 30 s
    // before.
    for (auto& e : Events("paid_ad_impression")) interstitialImpressions += e["params"]["ad_format"] == "INTER";
    EXPECT_EQ(interstitialImpressions, 1);
}

// The first-session and first-day funnels stop after 10; the lifetime milestones fire once.
TEST_F(AdManagerTest, FunnelAndLifetimeEventsFollowTheProfileCounters) {
    StartTracker();
    // Set before the manager exists, so that its start wait is zero and the first show is not held
    // back. The fixture resets this static in TearDown.
    RemoteConfigControl::interstitialInterval = 0;
    AdNetworkTuning t = Quick();
    t.adLengthSeconds = 0.2;
    t.rewardSeconds = 0.1;
    t.loadLatencySeconds = 0.1;
    AdManager* ads = StartAds(t);
    auto showOne = [&] {
        // The callbacks point at this local object, so the 0.5 s step must outlast the 0.2 s
        // advertisement. The 0.3 s step before the show gives the 0.1 s reload time to finish.
        Calls c;
        StepSeconds(0.3);
        ads->ShowInterstitialAd(c.Closed(), c.Succeeded());
        StepSeconds(0.5);
        return c.succeeded;
    };
    int shown = 0;
    for (int i = 0; i < 11; ++i) shown += showOne();
    ASSERT_EQ(shown, 11);
    EXPECT_EQ(UserData::current->fullAdsCount, 11);
    auto count = [&](const std::string& name) { return Events(name).size(); };
    for (int n = 1; n <= 10; ++n) {
        EXPECT_EQ(count("session1_fullads_" + std::to_string(n)), 1u) << n;
        EXPECT_EQ(count("day1_fullads_" + std::to_string(n)), 1u) << n;
    }
    EXPECT_EQ(count("session1_fullads_11"), 0u);
    EXPECT_EQ(count("fs_force_ad_3"), 1u);
    EXPECT_EQ(count("fs_force_ad_5"), 1u);

    int paid = 0;
    // Rewarded advertisements have a counter of their own: after eleven interstitials this one is
    // still number 1.
    ads->ShowRewardedAd([&] { ++paid; });
    StepSeconds(2.0);
    EXPECT_EQ(paid, 1);
    EXPECT_EQ(count("session1_rewardads_1"), 1u);
    EXPECT_EQ(count("day1_rewardads_1"), 1u);
}

TEST_F(AdManagerTest, ALaterSessionSendsNoSessionFunnelAndNoRepeatedMilestone) {
    UserData::Load(false);
    // With a stored count of 2, the four shows below are numbers 3 to 6. They pass both lifetime
    // milestones, 3 and 5, in session 2 but still on day 1.
    UserData::current->session = 2;
    UserData::current->dayActive = 1;
    UserData::current->fullAdsCount = 2;
    StartTracker();
    RemoteConfigControl::interstitialInterval = 0;
    AdNetworkTuning t = Quick();
    t.adLengthSeconds = 0.2;
    AdManager* ads = StartAds(t);
    for (int i = 0; i < 4; ++i) {
        StepSeconds(0.7);
        Calls c;
        ads->ShowInterstitialAd(c.Closed());
        StepSeconds(0.5);
    }
    EXPECT_EQ(UserData::current->fullAdsCount, 6);
    EXPECT_EQ(Events("fs_force_ad_3").size(), 1u);
    EXPECT_EQ(Events("fs_force_ad_5").size(), 1u);
    EXPECT_EQ(Events("session2_fullads_3").size(), 0u);
    EXPECT_EQ(Events("day1_fullads_3").size(), 1u);
    EXPECT_EQ(Events("day1_fullads_6").size(), 1u);
    // The counters were saved with the profile.
    EXPECT_NE(GamePrefs::Get(W()).GetString("user_data").find("\"fullAdsCount\":6"), std::string::npos);
}

TEST_F(AdManagerTest, WithoutDeploymentSettingsAdvertisementsStayUnavailableButCallbacksRun) {
    std::ofstream(dataDir_.File("empty.json")) << "{}";
    ServicesOptions o;
    o.deploymentPath = dataDir_.File("empty.json");
    // Must come before StartAds, which looks up the world's services to set the tuning and then
    // adds the manager.
    Services::Install(W(), o);
    AdManager* ads = StartAds(Quick());
    // Goes past the start interval; inside it the request would run closed alone and failed would
    // not be seen.
    StepSeconds(31.0);
    EXPECT_FALSE(ads->IsInitialized());
    Calls c;
    ads->ShowInterstitialAd(c.Closed(), c.Succeeded(), c.Failed());
    EXPECT_EQ(c.order, (std::vector<std::string>{"failed", "closed"}));
    int failed = 0;
    ads->ShowRewardedAd({}, [&] { ++failed; });
    EXPECT_EQ(failed, 1);
}

}  // namespace
}  // namespace hideout::test
