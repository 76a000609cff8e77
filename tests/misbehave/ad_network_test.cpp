// The game against an ad network that misbehaves (ad_network.json's switches), at every place the
// game waits on it. One table: a row per switch, a column per place; each cell says what the
// player must get there. A switch's places run one after another in one game, each from the
// start screen, through the real buttons, with the virtual clock running.
#include "misbehave/misbehave_fixture.h"

namespace hideout::test {
namespace {

enum class Place { Banner, StartBooster, ShopAds, WinSpin, LoseBooster, LoseSkip, WinNext, WinReplay, LoseReplay };
constexpr Place kPlaces[] = {Place::Banner,  Place::StartBooster, Place::ShopAds,
                             Place::WinSpin, Place::LoseBooster,  Place::LoseSkip,
                             Place::WinNext, Place::WinReplay,    Place::LoseReplay};
const char* PlaceName(Place p) {
    static const char* names[] = {"banner",    "start booster", "shop +100",  "win spin",   "lose booster",
                                  "lose skip", "win next",      "win replay", "lose replay"};
    return names[int(p)];
}

enum Expect {
    G,  // rewarded: granted exactly once, and what it unlocks runs exactly once
    T,  // rewarded: the toast "Rewarded video is not ready"; nothing granted; the offer stays
    U,  // rewarded: the advertisement played but the network never reported the reward: nothing
        //   granted, no toast, the offer stays and the player can go on
    S,  // interstitial: shown once, then the continuation exactly once
    K,  // interstitial: skipped, the continuation exactly once
    P,  // banner: up, every impression's revenue counted exactly once
    N,  // banner: no revenue at all
};

struct AdCase {
    const char* name;
    const char* tuning;       // ad_network.json
    bool silentAfterLoading;  // the switches take effect once both formats are loaded (per place)
    double late;              // [s] the tuning's lateSeconds
    Expect expect[std::size(kPlaces)];
};

// Short advertisements keep the runs short; the switches come on top.
#define AD_BASE \
    "\"adLengthSeconds\": 2, \"rewardSeconds\": 1.5, \"loadLatencySeconds\": 0.5, \"bannerRefreshSeconds\": 4"

const AdCase kCases[] = {
    //                                                                      banner  start  shop  spin  boost  skip  next
    //                                                                      replay  lose
    {"well behaved", "{" AD_BASE "}", false, 0, /*                    */ {P, G, G, G, G, G, S, S, S}},
    {"neverCallBack", "{" AD_BASE ", \"neverCallBack\": true}", false, 0, {N, T, T, T, T, T, K, K, K}},
    {"neverCallBack once loaded", "{" AD_BASE ", \"neverCallBack\": true}", true, 0, {P, U, U, U, U, U, S, S, S}},
    {"callBackTwice", "{" AD_BASE ", \"callBackTwice\": true}", false, 0, {P, G, G, G, G, G, S, S, S}},
    {"lateSeconds 3", "{" AD_BASE ", \"lateSeconds\": 3}", false, 3, /*     */ {P, G, G, G, G, G, S, S, S}},
    // Later than the ad manager's own 10 s grace after an advertisement left the screen.
    {"lateSeconds 12", "{" AD_BASE ", \"lateSeconds\": 12}", false, 12, /*  */ {P, G, G, G, G, G, S, S, S}},
    {"outOfOrder", "{" AD_BASE ", \"outOfOrder\": true}", false, 0, /*      */ {P, G, G, G, G, G, S, S, S}},
    {"failInit", "{" AD_BASE ", \"failInit\": true}", false, 0, /*          */ {N, T, T, T, T, T, K, K, K}},
};

class AdNetworkMisbehaves : public MisbehaveGame {
protected:
    const AdCase* case_ = nullptr;
    bool muted_ = false;  // the last sound hook the ad manager called was the pause

    // Every answer of the network (and the ad manager's own grace) is in by then.
    double AnswerSeconds() const { return 2.0 + case_->late + (case_->silentAfterLoading ? 10.0 : 0.0) + 2.5; }
    // A rewarded advertisement's reward (and its 0.25 s) is in by then, if it comes at all.
    double RewardSeconds() const { return 2.0 + case_->late + 2.0; }

    void BootCase(const AdCase& c) {
        case_ = &c;
        WriteData("ad_network.json", c.silentAfterLoading ? "{" AD_BASE "}" : c.tuning);
        // Interstitials may follow one another at once, and no rating prompt gets in the way.
        WriteData("remote_config.json", R"({"interstitialAds_Interval": 0, "levelRateData": "99"})");
        Boot();
        // The game's sound goes off while a full-screen advertisement shows and must come back.
        AdManager& ads = *AdManager::Instance();
        ads.AudioPauseAction = [this] { muted_ = true; };
        ads.AudioResumeAction = [this] { muted_ = false; };
        // Every impression the network reports revenue for from now on, however often it reports it.
        paidBefore_ = Analytics("paid_ad_impression").size();
        for (AdFormatEvents* events :
             {&Svc().Ads().interstitialEvents, &Svc().Ads().rewardedEvents, &Svc().Ads().bannerEvents})
            events->revenuePaid.Subscribe([this](const AdInfo& i) { impressions_.insert(i.impressionId); });
    }
    std::set<uint64_t> impressions_;
    size_t paidBefore_ = 0;
    // For the silent-once-loaded case: the network is healthy until both formats are loaded, then
    // goes silent.
    void Arm() {
        if (!case_->silentAfterLoading) return;
        LocalAdNetwork& net = *Svc().LocalAds();
        net.SetTuning(AdNetworkTuning::Parse("{" AD_BASE "}", "ad_network.json"));
        AdManager& ads = *AdManager::Instance();
        const DeploymentSettings& d = Svc().Deployment();
        if (!net.IsInterstitialReady(d.interstitialAdUnitId)) ads.LoadInterstitial();
        if (!net.IsRewardedAdReady(d.rewardedAdUnitId)) ads.LoadRewardedAd();
        ASSERT_TRUE(StepUntil(
            [&] {
                return net.IsInterstitialReady(d.interstitialAdUnitId) && net.IsRewardedAdReady(d.rewardedAdUnitId);
            },
            5.0));
        WriteData("ad_network.json", case_->tuning);
        net.SetTuning(AdNetworkTuning::Load(dataDir_.File("ad_network.json")));
    }

    // A rewarded offer: `press` taps it, `offerStillThere` says whether it can be pressed again,
    // `grants` counts what it gave (coins, a booster play, a skipped level).
    void CheckRewarded(Expect e, const std::string& position, const std::function<void()>& press,
                       const std::function<bool()> offerStillThere, const std::function<int()>& grants) {
        const int toasts = toasts_, succeeded = AdStatus(position, "_succeed"), failed = AdStatus(position, "_fail");
        const int ads = fullScreenAds_;
        press();
        Wait(RewardSeconds());
        if (e == G) {
            EXPECT_EQ(grants(), 1) << "granted exactly once";
            EXPECT_EQ(fullScreenAds_ - ads, 1);
            EXPECT_EQ(AdStatus(position, "_succeed") - succeeded, 1);
            EXPECT_EQ(toasts_, toasts);
        } else {
            EXPECT_EQ(grants(), 0) << "nothing granted";
            EXPECT_TRUE(offerStillThere()) << "the offer stays";
            EXPECT_EQ(AdStatus(position, "_succeed"), succeeded);
            EXPECT_EQ(toasts_ - toasts, e == T ? 1 : 0);
            EXPECT_EQ(AdStatus(position, "_fail") - failed, e == T ? 1 : 0);
            EXPECT_EQ(fullScreenAds_ - ads, e == U ? 1 : 0);
        }
    }
    // An interstitial between a level play and the next: `press` taps the way on.
    void CheckInterstitial(Expect e, const std::string& button, int levelChange) {
        const int level = Profile().level, loads = TraceCount("level_loaded"), ads = fullScreenAds_;
        const std::string position = button == "WinNext" ? "next" : "replay", result = e == S ? "_succeed" : "_fail";
        const int reported = AdStatus(position, result);
        ASSERT_TRUE(Tap(button)) << button;
        EXPECT_TRUE(StepUntil([&] { return OnStartScreen(); }, AnswerSeconds() + 10.0)) << "the way on never came";
        Wait(case_->late + 3.0);  // a second continuation would come from a late report
        EXPECT_EQ(TraceCount("level_loaded") - loads, 1) << "the continuation runs exactly once";
        EXPECT_EQ(fullScreenAds_ - ads, e == S ? 1 : 0);
        EXPECT_EQ(AdStatus(position, result) - reported, 1);
        EXPECT_EQ(Profile().level - level, levelChange);
        EXPECT_TRUE(OnStartScreen());
    }

    // A slow network is not a misbehaving one: where an advertisement is expected, the player
    // waits until the network has one ready.
    void WaitUntilReady(Expect e) {
        if ((e != G && e != S) || case_->silentAfterLoading) return;  // Arm() sees to the silent case
        const DeploymentSettings& d = Svc().Deployment();
        AdNetwork& net = Svc().Ads();
        EXPECT_TRUE(StepUntil(
            [&] {
                return e == G ? net.IsRewardedAdReady(d.rewardedAdUnitId)
                              : net.IsInterstitialReady(d.interstitialAdUnitId);
            },
            40.0))
            << "no advertisement ever loaded";
    }

    void RunPlace(Place place, Expect e) {
        SCOPED_TRACE(std::string(case_->name) + " / " + PlaceName(place));
        ASSERT_TRUE(OnStartScreen());
        WaitUntilReady(e);
        switch (place) {
            case Place::Banner: {
                // Revenue reports of the banner, told apart by impression.
                std::set<uint64_t> impressions;
                const uint64_t token = Svc().Ads().bannerEvents.revenuePaid.Subscribe(
                    [&](const AdInfo& i) { impressions.insert(i.impressionId); });
                const size_t before = BannerRevenue();
                Wait(6.0 + 2.0 * case_->late);  // the first impression and a refresh
                EXPECT_EQ(BannerRevenue() - before, impressions.size()) << "each impression counted once";
                EXPECT_EQ(impressions.empty(), e == N);
                if (e == P) {
                    EXPECT_TRUE(Svc().Ads().IsBannerShowing(Svc().Deployment().bannerAdUnitId));
                }
                Svc().Ads().bannerEvents.revenuePaid.Unsubscribe(token);
                break;
            }
            case Place::StartBooster: {
                Arm();
                const std::string button = FirstVisible({"ButtonBooster0", "ButtonBooster1", "ButtonBooster2"});
                ASSERT_FALSE(button.empty());
                // Start buttons: 0 speed, 1 invisibility, 2 pass-through walls.
                const char* kinds[] = {"speed", "invisible", "ignore_wall"};
                const char* kind = kinds[button.back() - '0'];
                const int plays = BoosterPlays(kind);
                CheckRewarded(
                    e, "start_booster", [&] { ASSERT_TRUE(Tap(button)); }, [&] { return Visible(button); },
                    [&] { return BoosterPlays(kind) - plays; });
                if (e != G) {
                    EXPECT_TRUE(OnStartScreen());
                }
                break;
            }
            case Place::ShopAds: {
                Arm();
                ASSERT_TRUE(Tap("ButtonShop"));
                ASSERT_TRUE(ShopOpen());
                const int coins = Coins();
                CheckRewarded(
                    e, "+100", [&] { ASSERT_TRUE(Tap("ShopUnlockAds")); }, [&] { return Visible("ShopUnlockAds"); },
                    [&] { return (Coins() - coins) / ShopView::kAdReward; });
                EXPECT_EQ((Coins() - coins) % ShopView::kAdReward, 0);
                break;
            }
            case Place::WinSpin: {
                PlayToWin();
                Arm();
                const int coins = Coins();
                const int total = Flow().winView->totalReward;
                ASSERT_GT(total, 0);
                CheckRewarded(
                    e, "spin", [&] { ASSERT_TRUE(Tap("WinSpin")); }, [&] { return Visible("WinSpin"); },
                    [&] {
                        const int extra = Coins() - coins;
                        // One multiplied reward: x2 to x5 of the total.
                        return extra == 0 ? 0 : extra % total == 0 && extra / total >= 1 && extra / total <= 4 ? 1 : 99;
                    });
                EXPECT_TRUE(WinOpen());
                break;
            }
            case Place::LoseBooster: {
                PlayToLoss();
                Arm();
                const std::string button = FirstVisible({"LoseSpeedUp", "LoseIgnoreWall", "LoseInvisible"});
                ASSERT_FALSE(button.empty());
                const std::string position = button == "LoseSpeedUp"      ? "speed_up"
                                             : button == "LoseIgnoreWall" ? "ignore_wall"
                                                                          : "invisible";
                const char* kind = button == "LoseSpeedUp"      ? "speed"
                                   : button == "LoseIgnoreWall" ? "ignore_wall"
                                                                : "invisible";
                const int plays = BoosterPlays(kind), loads = TraceCount("level_loaded");
                CheckRewarded(
                    e, position, [&] { ASSERT_TRUE(Tap(button)); }, [&] { return LoseOpen() && Visible(button); },
                    [&] { return BoosterPlays(kind) - plays; });
                EXPECT_EQ(TraceCount("level_loaded") - loads, e == G ? 1 : 0);
                break;
            }
            case Place::LoseSkip: {
                PlayToLoss();
                Arm();
                ASSERT_TRUE(Visible("LoseSkip"));
                const int level = Profile().level, loads = TraceCount("level_loaded");
                CheckRewarded(
                    e, "skip", [&] { ASSERT_TRUE(Tap("LoseSkip")); }, [&] { return LoseOpen() && Visible("LoseSkip"); },
                    [&] { return Profile().level - level; });
                EXPECT_EQ(TraceCount("level_loaded") - loads, e == G ? 1 : 0);
                if (e == G) {
                    EXPECT_TRUE(OnStartScreen());
                }
                break;
            }
            case Place::WinNext:
                PlayToWin();
                Arm();
                CheckInterstitial(e, "WinNext", 1);
                break;
            case Place::WinReplay:
                PlayToWin();
                Arm();
                CheckInterstitial(e, "WinReplay", 0);
                break;
            case Place::LoseReplay:
                PlayToLoss();
                Arm();
                CheckInterstitial(e, "LoseReplay", 0);
                break;
        }
        BackToStart();
        Wait(case_->late + 2.0);  // late reports of the way back
        EXPECT_FALSE(muted_) << "the sound is still off";
    }

    // Level plays started with a booster (`kind`, or any).
    int BoosterPlays(const std::string& kind = "") {
        int n = 0;
        for (auto& e : TraceEvents("play_started"))
            for (auto& b : e["boosters"])
                if (kind.empty() || b == kind) ++n;
        return n;
    }
    size_t BannerRevenue() {
        size_t n = 0;
        for (auto& e : Analytics("paid_ad_impression"))
            if (e["params"].value("ad_format", "") == "BANNER") ++n;
        return n;
    }
};

TEST_F(AdNetworkMisbehaves, EveryPlaceTheGameWaitsOnAnAdvertisement) {
    for (const AdCase& c : kCases) {
        SCOPED_TRACE(c.name);
        Fresh();
        BootCase(c);
        if (HasFatalFailure()) continue;
        const std::vector<std::string> skins = Profile().unlockCharacterIds;
        for (size_t i = 0; i < std::size(kPlaces); ++i) {
            RunPlace(kPlaces[i], c.expect[i]);
            if (HasFatalFailure()) break;
        }
        // Each impression's revenue was counted once.
        EXPECT_EQ(Analytics("paid_ad_impression").size() - paidBefore_, impressions_.size());
        impressions_.clear();
        // Nothing the player owns went missing, in memory or on disk, and the log says what the
        // network did wrong.
        EXPECT_EQ(Profile().unlockCharacterIds, skins);
        UserData::Save();
        auto stored = StoredProfile();
        ASSERT_NE(stored, nullptr);
        EXPECT_EQ(stored->coin, Profile().coin);
        EXPECT_EQ(stored->unlockCharacterIds, skins);
        if (std::string(c.name) == "failInit") {
            EXPECT_TRUE(Logged("did not initialise"));
        }
        if (std::string(c.name) == "neverCallBack") {
            EXPECT_TRUE(Logged("never answered"));
        }
        if (c.silentAfterLoading) {
            EXPECT_TRUE(Logged("never reported the interstitial closed"));
        }
    }
}

// A network later than its advertisement: the reward comes after the advertisement has left the
// screen and the player has gone on another way. That way runs once; the offer's replay or play
// does not run on top of it.
TEST_F(AdNetworkMisbehaves, ARewardThatComesAfterThePlayerWentOnStartsNothing) {
    const AdCase late{"lateSeconds 12", "{" AD_BASE ", \"lateSeconds\": 12}", false, 12, {}};
    struct Row {
        const char* name;
        bool fromLoseScreen;  // the lose screen's booster (else the start screen's)
        const char* wayOn;    // pressed once the advertisement is over
    };
    for (const Row& r :
         {Row{"lose booster, then replay", true, "LoseReplay"}, Row{"start booster, then hide", false, "ButtonHide"}}) {
        SCOPED_TRACE(r.name);
        Fresh();
        BootCase(late);
        if (HasFatalFailure()) return;
        const std::string unit = Svc().Deployment().rewardedAdUnitId;
        ASSERT_TRUE(StepUntil([&] { return Svc().Ads().IsRewardedAdReady(unit); }, 40.0));
        if (r.fromLoseScreen) PlayToLoss();
        if (HasFatalFailure()) return;
        const std::string button = r.fromLoseScreen
                                       ? FirstVisible({"LoseSpeedUp", "LoseIgnoreWall", "LoseInvisible"})
                                       : FirstVisible({"ButtonBooster0", "ButtonBooster1", "ButtonBooster2"});
        const int boosted = BoosterPlays(), plays = TraceCount("play_started"), loads = TraceCount("level_loaded");
        const int ads = fullScreenAds_;
        ASSERT_TRUE(Tap(button));
        ASSERT_TRUE(StepUntil([&] { return fullScreenAds_ > ads && !Svc().Ads().IsShowingFullScreen(); }, 5.0));
        ASSERT_TRUE(Tap(r.wayOn));
        Wait(20.0);  // the reward (12 s late) and the replay's interstitial, whose close is late too
        EXPECT_EQ(BoosterPlays(), boosted);
        EXPECT_EQ(TraceCount("play_started") - plays, r.fromLoseScreen ? 0 : 1);
        EXPECT_EQ(TraceCount("level_loaded") - loads, r.fromLoseScreen ? 1 : 0);
        EXPECT_TRUE(Logged("came after the player left"));
    }
}

// The network goes silent during a rewarded advertisement and comes back: the ad manager loads
// the next one by itself once the silent one has been off the screen for its grace time, so the
// offers return without a restart.
TEST_F(AdNetworkMisbehaves, RewardedOffersComeBackAfterTheNetworkWasSilent) {
    BootCase(kCases[0]);
    if (HasFatalFailure()) return;
    LocalAdNetwork& net = *Svc().LocalAds();
    const std::string unit = Svc().Deployment().rewardedAdUnitId;
    ASSERT_TRUE(StepUntil([&] { return net.IsRewardedAdReady(unit); }, 5.0));
    PlayToWin();
    if (HasFatalFailure()) return;
    int coins = Coins();
    net.SetTuning(AdNetworkTuning::Parse("{" AD_BASE ", \"neverCallBack\": true}", "ad_network.json"));
    ASSERT_TRUE(Tap("WinSpin"));
    Wait(4.0);
    EXPECT_EQ(Coins(), coins);
    net.SetTuning(AdNetworkTuning::Parse("{" AD_BASE "}", "ad_network.json"));
    Wait(10.0);
    EXPECT_TRUE(Logged("never reported the rewarded advertisement closed"));
    const int toasts = toasts_;
    coins = Coins();
    ASSERT_TRUE(Tap("WinSpin"));
    Wait(3.0);
    EXPECT_GT(Coins(), coins) << "the spin works again";
    EXPECT_EQ(toasts_, toasts);
    EXPECT_FALSE(Visible("WinSpin"));
}

}  // namespace
}  // namespace hideout::test
