#pragma once
// AdManager: the one place that talks to the ad network. Shows interstitials (rationed by a
// minimum real time between two full-screen advertisements), rewarded advertisements and the
// bottom banner; keeps both full-screen formats loaded with a retry back-off; reports every paid
// impression to analytics and attribution; counts watched advertisements for the funnels.
//
// Guarantees beyond a trusting implementation: the closed callback of an interstitial request
// runs exactly once (duplicate or missing network callbacks included), and one rewarded
// advertisement pays out at most once even if the network reports its reward twice.
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/sequence.h"
#include "engine/services/ad_network.h"
#include "game/util/scene_singleton.h"

namespace hideout {

class AdManager final : public SceneSingleton<AdManager> {
public:
    using AdCallback = std::function<void()>;
    static constexpr const char* kRewardedNotReadyToast = "Rewarded video is not ready";
    static constexpr double kRewardDelaySeconds = 0.25;  // [s real time] reward -> success callback
    // [s real time] a full-screen request whose network stays silent this long after the
    // advertisement left the screen (or never showed) is finished by the manager itself.
    static constexpr double kCallbackGraceSeconds = 10.0;
    // [s real time] a load the network never answers counts as failed after this long.
    static constexpr double kLoadTimeoutSeconds = 60.0;
    static constexpr const char* kRevenueCacheKey = "TaichiTroasCache";
    static constexpr const char* kTotalRevenueKey = "Total_Revenue";

    bool doneAdsInterval = true;
    static AdCallback rewardedAdSucceededEvent;
    static AdCallback interstitialAdClosedEvent;
    static AdCallback interstitialAdSucceededEvent;
    static AdCallback interstitialAdFailedEvent;
    bool isBannerShowing = false;
    int interstitialRetryAttempt = 0;
    int rewardedRetryAttempt = 0;
    AdCallback AudioPauseAction;
    AdCallback AudioResumeAction;

    // Deployment settings (never constants in code).
    const std::string& AdServiceKey() const;
    const std::string& InterstitialAdUnitId() const;
    const std::string& RewardedAdUnitId() const;
    const std::string& BannerAdUnitId() const;

    // `closed` always runs exactly once; `succeeded` when the advertisement is displayed; `failed`
    // when none is ready or it fails to display (then `closed`).
    void ShowInterstitialAd(AdCallback closed, AdCallback succeeded = {}, AdCallback failed = {});
    // `succeeded` 0.25 s of real time after the reward is earned; `failed` at once when no rewarded
    // advertisement is ready; the caller then shows the toast "Rewarded video is not ready".
    void ShowRewardedAd(AdCallback succeeded, AdCallback failed = {});
    void ShowBanner();
    void HideBanner();
    void ToggleBannerVisibility();
    void SetAdsInterval();
    void LoadInterstitial();
    void LoadRewardedAd();

    // Revenue bookkeeping of one paid impression (threshold accumulation and reports).
    void OnAdRevenuePaid(const AdInfo& info);
    bool IsInitialized() const { return initialized_; }

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    // Clears the static callbacks (a new world in tests).
    static void ResetStatics();

private:
    void OnInitialized(bool ok);
    void Subscribe();
    void Unsubscribe();
    void StartIntervalWait();
    Sequence IntervalWait(double seconds);
    Sequence RetryAfter(double seconds, bool interstitial);
    Sequence RewardAfter(double seconds);
    Sequence BannerAfter(double seconds);

    void OnInterstitialLoaded(const AdInfo&);
    void OnInterstitialLoadFailed(const std::string&, const AdError&);
    void OnInterstitialDisplayed(const AdInfo&);
    void OnInterstitialDisplayFailed(const AdInfo&, const AdError&);
    void OnInterstitialHidden(const AdInfo&);
    void OnRewardedLoaded(const AdInfo&);
    void OnRewardedLoadFailed(const std::string&, const AdError&);
    void OnRewardedDisplayed(const AdInfo&);
    void OnRewardedDisplayFailed(const AdInfo&, const AdError&);
    void OnRewardedHidden(const AdInfo&);
    void OnRewardReceived(const AdInfo&, const AdReward&);
    void CountInterstitial();

    AdNetwork* network_ = nullptr;  // the network subscribed to
    std::vector<std::function<void()>> unsubscribe_;
    bool initialized_ = false;
    bool started_ = false;
    // The interstitial request in flight (between ShowInterstitialAd and its hidden/failed).
    bool interstitialInFlight_ = false;
    bool interstitialSeenShowing_ = false;
    double interstitialQuietSince_ = 0.0;
    double interstitialShownAt_ = 0.0;  // real time of the show request
    // The rewarded request in flight: a reward pays out once per request.
    bool rewardedInFlight_ = false;
    bool rewardPaid_ = false;
    // Whether the network has finished the rewarded request (hidden or failed to display); while
    // it has not, the manager reloads by itself once the advertisement has been off the screen
    // for the grace time, so a silent network cannot take rewarded offers away for good.
    bool rewardedAnswered_ = true;
    double rewardedQuietSince_ = 0.0;
    double rewardedShownAt_ = 0.0;
    bool bannerCreated_ = false;
    bool bannerHidden_ = false;  // the last request was HideBanner, whether or not it existed yet
    SequenceHandle intervalWait_;  // the running interval wait; a new one replaces it
    double interstitialLoadSince_ = -1.0;  // real time of the unanswered load, -1: none
    double rewardedLoadSince_ = -1.0;
    std::array<uint64_t, 8> recentImpressions_{};  // revenue reports already counted
    size_t recentNext_ = 0;
};

}  // namespace hideout
