/*
 * Drives interstitial, rewarded and banner advertisements through one network object and turns its
 * events into caller callbacks, counters and revenue reports. Start picks the network and asks it
 * to initialise; a successful answer subscribes the handlers, loads both full-screen formats and
 * schedules the banner. A show request stores its callbacks and timestamps before calling the
 * network, and the hidden, failed or reward handlers finish it. Update watches the same timestamps
 * and calls those handlers, or reloads, when the network stays silent. The in-flight and answered
 * flags therefore decide whether a late or repeated report still counts.
 */
#include "game/monetization/ad_manager.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/services/services.h"
#include "game/monetization/app_event_tracker.h"
#include "game/monetization/remote_config_control.h"
#include "game/profile/game_prefs.h"
#include "game/profile/user_data.h"

namespace hideout {

// These slots are static, so they are shared by all instances and outlive the manager that filled
// them. A rewarded request needs no failure slot because its `failed` callback runs inside
// ShowRewardedAd.
AdManager::AdCallback AdManager::rewardedAdSucceededEvent;
AdManager::AdCallback AdManager::interstitialAdClosedEvent;
AdManager::AdCallback AdManager::interstitialAdSucceededEvent;
AdManager::AdCallback AdManager::interstitialAdFailedEvent;

namespace {

// Runs a stored one-shot callback after clearing it, so the callback may store a new one.
void RunAndClear(AdManager::AdCallback& slot) {
    AdManager::AdCallback fn = std::move(slot);
    // A moved-from std::function is left in an unspecified state, so the slot is emptied
    // explicitly. This must come before the call, or it would wipe a callback that fn has just
    // stored.
    slot = nullptr;
    if (fn) fn();
}

}  // namespace

void AdManager::ResetStatics() {
    // Callbacks are dropped without being run; whatever they captured is released here rather than
    // carried into the next world.
    rewardedAdSucceededEvent = nullptr;
    interstitialAdClosedEvent = nullptr;
    interstitialAdSucceededEvent = nullptr;
    interstitialAdFailedEvent = nullptr;
}

const std::string& AdManager::AdServiceKey() const { return Services::Get(GetWorld()).Deployment().adServiceKey; }
const std::string& AdManager::InterstitialAdUnitId() const {
    return Services::Get(GetWorld()).Deployment().interstitialAdUnitId;
}
const std::string& AdManager::RewardedAdUnitId() const {
    return Services::Get(GetWorld()).Deployment().rewardedAdUnitId;
}
const std::string& AdManager::BannerAdUnitId() const { return Services::Get(GetWorld()).Deployment().bannerAdUnitId; }

// --- Lifecycle --------------------------------------------------------------------------------

void AdManager::Awake() {
    // Replaces the singleton's own creation step: the instance registers when first asked for.
    UserData::Load(false);
}

void AdManager::Start() {
    // The duplicate leaves before network_ is set, so its Update returns at once and its OnDestroy
    // has nothing to unsubscribe.
    if (Instance() != this) {
        isDuplicateInstance = true;
        Log::Warning("AdManager: a second ad manager removes itself");
        GetWorld().Destroy(GetGameObject());
        return;
    }
    started_ = true;
    Services& services = Services::Get(GetWorld());
    // Set before Initialize, because OnInitialized reaches Subscribe, which dereferences network_
    // without a check, and the answer may come during the call itself.
    network_ = &services.Ads();
    if (!services.Deployment().AdsConfigured())
        Log::Warning(Str("AdManager: ", services.Deployment().sourcePath,
                         " lacks the ad account key or unit ids; advertisements stay unavailable"));
    network_->SetSdkKey(AdServiceKey());
    // The answer can arrive after this manager is destroyed, so the callback holds a Ref and
    // checks it instead of capturing `this`.
    Ref<AdManager> self(this);
    network_->Initialize([self](bool ok) {
        if (AdManager* m = self.Get()) m->OnInitialized(ok);
    });
    // doneAdsInterval starts out true; starting a wait here means that the first interstitial
    // after start-up has to sit out a full interval as well.
    StartIntervalWait();
}

void AdManager::OnDestroy() { Unsubscribe(); }

void AdManager::OnInitialized(bool ok) {
    if (!ok) {
        Log::Warning("AdManager: the ad network did not initialise; no advertisements this run");
        return;
    }
    // A second success report must not subscribe again: two sets of handlers would run each
    // network event twice, and revenue reports without an impression id would be added twice.
    if (initialized_) return;
    initialized_ = true;
    Log::Info("AdManager: ad network initialised");
    // Subscribing comes before the loads so that an answer given straight away still finds its
    // handler.
    Subscribe();
    LoadInterstitial();
    LoadRewardedAd();
    StartSequence(BannerAfter(1.0));
}

// The handlers capture a plain `this`, so they must be removed before the manager goes; OnDestroy
// does that through Unsubscribe.
void AdManager::Subscribe() {
    auto add = [this](auto& event, auto handler) {
        const uint64_t token = event.Subscribe(handler);
        // Each entry keeps the token by value but the event by reference, into the network object.
        // Running an entry after that network is gone would touch a dead event, hence the check in
        // Unsubscribe.
        unsubscribe_.push_back([&event, token] { event.Unsubscribe(token); });
    };
    AdFormatEvents& i = network_->interstitialEvents;
    add(i.loaded, [this](const AdInfo& a) { OnInterstitialLoaded(a); });
    add(i.loadFailed, [this](const std::string& u, const AdError& e) { OnInterstitialLoadFailed(u, e); });
    add(i.displayFailed, [this](const AdInfo& a, const AdError& e) { OnInterstitialDisplayFailed(a, e); });
    add(i.hidden, [this](const AdInfo& a) { OnInterstitialHidden(a); });
    add(i.displayed, [this](const AdInfo& a) { OnInterstitialDisplayed(a); });
    add(i.revenuePaid, [this](const AdInfo& a) { OnAdRevenuePaid(a); });
    AdFormatEvents& r = network_->rewardedEvents;
    add(r.loaded, [this](const AdInfo& a) { OnRewardedLoaded(a); });
    add(r.loadFailed, [this](const std::string& u, const AdError& e) { OnRewardedLoadFailed(u, e); });
    add(r.displayFailed, [this](const AdInfo& a, const AdError& e) { OnRewardedDisplayFailed(a, e); });
    add(r.displayed, [this](const AdInfo& a) { OnRewardedDisplayed(a); });
    add(r.hidden, [this](const AdInfo& a) { OnRewardedHidden(a); });
    add(r.rewardReceived, [this](const AdInfo& a, const AdReward& w) { OnRewardReceived(a, w); });
    add(r.revenuePaid, [this](const AdInfo& a) { OnAdRevenuePaid(a); });
    add(network_->bannerEvents.revenuePaid, [this](const AdInfo& a) { OnAdRevenuePaid(a); });
}

void AdManager::Unsubscribe() {
    // Only while the network we subscribed to is still the installed one.
    if (network_ && World::HasCurrent()) {
        if (Services* s = GetWorld().GetSystem<Services>(); s && &s->Ads() == network_)
            for (auto& u : unsubscribe_) u();
    }
    // The entries are discarded even when they could not be run. With network_ null, later loads,
    // show requests and Update do nothing with the network.
    unsubscribe_.clear();
    network_ = nullptr;
}

// --- Interval ---------------------------------------------------------------------------------

void AdManager::StartIntervalWait() {
    // The interval is the least time between two full-screen advertisements, counted from the
    // latest one: a newer wait replaces the older, which would otherwise end it early (a reward
    // just before a replay then let that replay's interstitial through).
    StopSequence(intervalWait_);
    doneAdsInterval = false;
    // The length is read when the wait starts, so a changed interstitialInterval takes effect from
    // the next wait, not the running one.
    intervalWait_ = StartSequence(IntervalWait(RemoteConfigControl::interstitialInterval));
}

Sequence AdManager::IntervalWait(double seconds) {
    co_await WaitRealtime(seconds);
    doneAdsInterval = true;
}

void AdManager::SetAdsInterval() { StartIntervalWait(); }

// --- Interstitial -----------------------------------------------------------------------------

void AdManager::ShowInterstitialAd(AdCallback closed, AdCallback succeeded, AdCallback failed) {
    // Too soon after the last full-screen advertisement is not a failure: `closed` alone runs, at
    // once, and the caller carries on.
    if (!doneAdsInterval) {
        if (closed) closed();
        return;
    }
    // Nothing was shown, so the interval is left as it is and the next request may try again
    // immediately. A request made while another is in flight also ends here, which keeps the
    // stored callbacks of the first from being overwritten.
    if (!network_ || interstitialInFlight_ || !network_->IsInterstitialReady(InterstitialAdUnitId())) {
        if (failed) failed();
        if (closed) closed();
        return;
    }
    // Closed at the request itself; the hidden and display-failed handlers start the wait that
    // opens it again. All the state below is set before ShowInterstitial, since the network may
    // report back from inside that call.
    doneAdsInterval = false;
    interstitialAdClosedEvent = std::move(closed);
    interstitialAdSucceededEvent = std::move(succeeded);
    interstitialAdFailedEvent = std::move(failed);
    interstitialInFlight_ = true;
    interstitialSeenShowing_ = false;
    // Quiet time counts from the request, so an advertisement that never appears runs out of grace
    // 10 s after this moment.
    interstitialQuietSince_ = GetWorld().GetClock().Now();
    interstitialShownAt_ = interstitialQuietSince_;
    network_->ShowInterstitial(InterstitialAdUnitId());
}

void AdManager::LoadInterstitial() {
    if (!network_) return;
    // Stamped before the call: an immediate answer resets it to -1, and stamping afterwards would
    // make Update time out a load already answered.
    interstitialLoadSince_ = GetWorld().GetClock().Now();
    network_->LoadInterstitial(InterstitialAdUnitId());
}

void AdManager::OnInterstitialLoaded(const AdInfo&) {
    interstitialLoadSince_ = -1.0;
    interstitialRetryAttempt = 0;
}

void AdManager::OnInterstitialLoadFailed(const std::string&, const AdError& error) {
    interstitialLoadSince_ = -1.0;
    interstitialRetryAttempt += 1;
    // The attempt is counted first, so the delays run 2, 4, 8, 16, 32 and 64 s. From the sixth
    // failure on, min holds the shift at 6 and the delay at 64 s; a successful load sets the count
    // back to 0.
    const double delay = double(1 << std::min(6, interstitialRetryAttempt));
    Log::Info(Str("AdManager: interstitial load failed (", error.message, "); retry in ", delay, " s"));
    StartSequence(RetryAfter(delay, true));
}

Sequence AdManager::RetryAfter(double seconds, bool interstitial) {
    co_await Wait(seconds);
    if (interstitial)
        LoadInterstitial();
    else
        LoadRewardedAd();
}

void AdManager::OnInterstitialDisplayed(const AdInfo&) {
    // A displayed report for a finished request would pause the audio with no hidden report left
    // to resume it.
    if (!interstitialInFlight_) return;
    if (AudioPauseAction) AudioPauseAction();
    RunAndClear(interstitialAdSucceededEvent);
}

void AdManager::OnInterstitialDisplayFailed(const AdInfo&, const AdError& error) {
    if (!interstitialInFlight_) return;  // a repeated report of a request already finished
    // Cleared before the callbacks run, so a further report arriving meanwhile is ignored and
    // `closed` cannot run twice.
    interstitialInFlight_ = false;
    Log::Info(Str("AdManager: interstitial failed to display (", error.message, ")"));
    interstitialAdSucceededEvent = nullptr;
    RunAndClear(interstitialAdFailedEvent);
    RunAndClear(interstitialAdClosedEvent);
    // ShowInterstitialAd has already set doneAdsInterval to false, so a failed display needs a new
    // wait too, or interstitials would stay blocked.
    StartIntervalWait();
    LoadInterstitial();
}

void AdManager::OnInterstitialHidden(const AdInfo&) {
    if (!interstitialInFlight_) return;  // a repeated report of a request already finished
    interstitialInFlight_ = false;
    if (AudioResumeAction) AudioResumeAction();
    // The new interval and the next load are started before the caller's callbacks, so code run by
    // `closed` already sees the request finished and the interval counting.
    StartIntervalWait();
    LoadInterstitial();
    // Hidden means it was displayed: a displayed report that has not come (yet) is not waited for.
    RunAndClear(interstitialAdSucceededEvent);
    // Dropped unrun: a request that reached hidden has succeeded, and its failure callback must
    // not linger in the static slot.
    interstitialAdFailedEvent = nullptr;
    RunAndClear(interstitialAdClosedEvent);
    CountInterstitial();
}

void AdManager::CountInterstitial() {
    UserData* u = UserData::current.get();
    if (!u) return;
    u->fullAdsCount = SaturatingAdd(u->fullAdsCount, 1);
    const int n = u->fullAdsCount;
    // The numbered events cover the first ten advertisements, and just while the user is in
    // session 1 or on active day 1. The third one in that time sends a session event, a day event
    // and fs_force_ad_3; the eleventh is merely counted and saved.
    if (n <= 10) {
        if (u->session == 1) AppEventTracker::PushFullAdsSessionEvent(u->session, n);
        if (u->dayActive == 1) AppEventTracker::PushFullAdsDayEvent(u->dayActive, n);
    }
    if (n == 3) AppEventTracker::PushEvent("fs_force_ad_3");
    if (n == 5) AppEventTracker::PushEvent("fs_force_ad_5");
    UserData::Save();
}

void AdManager::Update() {
    if (!network_) return;
    const double now = GetWorld().GetClock().Now();
    // A load the network never answers would end the retry chain: count it as failed.
    if (interstitialLoadSince_ >= 0 && now - interstitialLoadSince_ > kLoadTimeoutSeconds) {
        Log::Warning("AdManager: the ad network never answered an interstitial load");
        // Uses the same handler as a real failure, which resets the timestamp to -1 and schedules
        // the retry, so one unanswered load is reported once and not on each frame.
        OnInterstitialLoadFailed(InterstitialAdUnitId(), AdError{-1, "load timed out"});
    }
    if (rewardedLoadSince_ >= 0 && now - rewardedLoadSince_ > kLoadTimeoutSeconds) {
        Log::Warning("AdManager: the ad network never answered a rewarded load");
        OnRewardedLoadFailed(RewardedAdUnitId(), AdError{-1, "load timed out"});
    }
    // A network may claim an advertisement covers the screen for good; past the longest time one
    // may, the request is ended as if the network had gone silent.
    const double overdue = AdNetwork::kMaxFullScreenSeconds + kCallbackGraceSeconds;
    if (!rewardedAnswered_) {
        // While the advertisement covers the screen, the quiet time moves along with the clock. If
        // it was last seen at 30 s and no report follows, the grace ends at 40 s; if it never
        // appeared, it ends 10 s after the request.
        if (network_->IsShowingFullScreen() && now - rewardedShownAt_ < overdue) {
            rewardedQuietSince_ = now;
        } else if (now - rewardedQuietSince_ >= kCallbackGraceSeconds || now - rewardedShownAt_ >= overdue) {
            // The reward may still come (the request stays open for it); the next one is loaded.
            Log::Warning(
                "AdManager: the ad network never reported the rewarded advertisement closed; loading the next");
            rewardedAnswered_ = true;
            LoadRewardedAd();
        }
    }
    if (!interstitialInFlight_) return;
    // A network that never reports the end of a request must not leave the caller waiting.
    const bool tooLong = now - interstitialShownAt_ >= overdue;
    if (network_->IsShowingFullScreen() && !tooLong) {
        // Remembered so that silence can be judged later: an advertisement seen on screen is
        // finished as hidden, one that was not seen as failed to display.
        interstitialSeenShowing_ = true;
        interstitialQuietSince_ = now;
        return;
    }
    if (now - interstitialQuietSince_ < kCallbackGraceSeconds && !tooLong) return;
    // Both handlers below clear interstitialInFlight_, so this branch ends a request once and the
    // network's own late report is then ignored.
    AdInfo info;
    info.adUnitId = InterstitialAdUnitId();
    if (tooLong && network_->IsShowingFullScreen()) {
        Log::Warning(Str("AdManager: the interstitial still covers the screen ", overdue,
                         " s after it was shown; continuing"));
        OnInterstitialHidden(info);
    } else if (interstitialSeenShowing_) {
        Log::Warning("AdManager: the ad network never reported the interstitial closed; continuing");
        OnInterstitialHidden(info);
    } else {
        Log::Warning("AdManager: the ad network never reported the interstitial shown; treated as failed");
        OnInterstitialDisplayFailed(info, AdError{-1, "no answer from the ad network"});
    }
}

// --- Rewarded ---------------------------------------------------------------------------------

void AdManager::ShowRewardedAd(AdCallback succeeded, AdCallback failed) {
    // The interstitial interval is not consulted here: a rewarded advertisement may be shown at
    // any time it is ready.
    if (network_ && network_->IsRewardedAdReady(RewardedAdUnitId())) {
        rewardedAdSucceededEvent = std::move(succeeded);
        rewardedInFlight_ = true;
        // Each request starts unpaid and unanswered; clearing rewardedAnswered_ is what makes
        // Update begin watching it.
        rewardPaid_ = false;
        rewardedAnswered_ = false;
        rewardedQuietSince_ = GetWorld().GetClock().Now();
        rewardedShownAt_ = rewardedQuietSince_;
        network_->ShowRewardedAd(RewardedAdUnitId());
        return;
    }
    // The caller shows the "not ready" toast: it knows whether the player asked for the ad.
    if (failed) failed();
}

void AdManager::LoadRewardedAd() {
    if (!network_) return;
    rewardedLoadSince_ = GetWorld().GetClock().Now();
    network_->LoadRewardedAd(RewardedAdUnitId());
}

void AdManager::OnRewardedLoaded(const AdInfo&) {
    rewardedLoadSince_ = -1.0;
    rewardedRetryAttempt = 0;
}

void AdManager::OnRewardedLoadFailed(const std::string&, const AdError& error) {
    rewardedLoadSince_ = -1.0;
    rewardedRetryAttempt += 1;
    // Same doubling as for interstitials, 2 s up to 64 s, but with its own counter, so failures of
    // one format do not slow the other.
    const double delay = double(1 << std::min(6, rewardedRetryAttempt));
    Log::Info(Str("AdManager: rewarded load failed (", error.message, "); retry in ", delay, " s"));
    StartSequence(RetryAfter(delay, false));
}

void AdManager::OnRewardedDisplayed(const AdInfo&) {
    // A displayed report that comes after the hidden one (out of order) must not mute the game.
    if (rewardedAnswered_) return;
    if (AudioPauseAction) AudioPauseAction();
}

void AdManager::OnRewardedDisplayFailed(const AdInfo&, const AdError& error) {
    Log::Info(Str("AdManager: rewarded advertisement failed to display (", error.message, ")"));
    // Closes the request for payment too: a reward reported after a failed display is ignored by
    // OnRewardReceived.
    rewardedInFlight_ = false;
    rewardedAnswered_ = true;
    LoadRewardedAd();
}

void AdManager::OnRewardedHidden(const AdInfo&) {
    if (AudioResumeAction) AudioResumeAction();
    // rewardedInFlight_ stays set on purpose of the check in OnRewardReceived: the reward may be
    // reported before or after hidden, and either order pays out.
    rewardedAnswered_ = true;
    LoadRewardedAd();
}

void AdManager::OnRewardReceived(const AdInfo&, const AdReward&) {
    if (!rewardedInFlight_ || rewardPaid_) {
        Log::Warning("AdManager: a repeated or unexpected reward report was ignored");
        return;
    }
    // Set at the report, not when the delayed callback runs, so a second report within the 0.25 s
    // delay is already refused.
    rewardPaid_ = true;
    StartSequence(RewardAfter(kRewardDelaySeconds));
    // A watched rewarded advertisement restarts the interval, so an interstitial cannot follow
    // right behind it. This happens before the user data check and so does not depend on a loaded
    // profile.
    StartIntervalWait();
    UserData* u = UserData::current.get();
    if (!u) return;
    u->rewardAdsCount = SaturatingAdd(u->rewardAdsCount, 1);
    const int n = u->rewardAdsCount;
    if (n <= 10) {
        if (u->session == 1) AppEventTracker::PushRewardedAdsSessionEvent(u->session, n);
        if (u->dayActive == 1) AppEventTracker::PushRewardedAdsDayEvent(u->dayActive, n);
    }
    UserData::Save();
}

Sequence AdManager::RewardAfter(double seconds) {
    co_await WaitRealtime(seconds);
    // The slot is read after the wait and is not cleared by the call; rewardPaid_ is what limits a
    // request to one payout.
    if (rewardedAdSucceededEvent) rewardedAdSucceededEvent();
}

// --- Banner -----------------------------------------------------------------------------------

Sequence AdManager::BannerAfter(double seconds) {
    co_await Wait(seconds);
    // Checked after the wait, so a removal recorded during that second still prevents the banner.
    // Without user data the banner is created.
    if (UserData::current && UserData::current->removedAds) co_return;
    network_->CreateBanner(BannerAdUnitId(), BannerPosition::BottomCenter);
    network_->SetBannerBackgroundColor(BannerAdUnitId(), Color(0, 0, 0, 1));
    bannerCreated_ = true;
    // A hide asked for before the banner existed (the loading screen opens at start-up, before
    // the network is ready) still holds.
    if (!bannerHidden_) ShowBanner();
}

void AdManager::ShowBanner() {
    // Returns before bannerHidden_ changes. HideBanner has no such check, so a banner already on
    // screen can still be hidden once advertisements are removed.
    if (UserData::current && UserData::current->removedAds) return;
    bannerHidden_ = false;
    if (network_ && bannerCreated_) network_->ShowBanner(BannerAdUnitId());
}

void AdManager::HideBanner() {
    bannerHidden_ = true;
    if (network_ && bannerCreated_) network_->HideBanner(BannerAdUnitId());
}

void AdManager::ToggleBannerVisibility() {
    if (isBannerShowing)
        HideBanner();
    else
        ShowBanner();
    isBannerShowing = !isBannerShowing;
}

// --- Revenue ----------------------------------------------------------------------------------

void AdManager::OnAdRevenuePaid(const AdInfo& info) {
    if (info.adUnitId.empty()) return;
    // Id 0 skips the duplicate check. The array starts filled with zeros, so looking up 0 would
    // match an unused slot and discard the report.
    if (info.impressionId != 0) {
        if (std::find(recentImpressions_.begin(), recentImpressions_.end(), info.impressionId) !=
            recentImpressions_.end()) {
            Log::Warning("AdManager: a repeated revenue report of one impression was ignored");
            return;
        }
        // The array works as a ring of the last eight ids: after slot 7 the index becomes (7 + 1)
        // % 8 = 0 and the oldest id is overwritten. A repeat is recognised until eight newer ids
        // have come in.
        recentImpressions_[recentNext_] = info.impressionId;
        recentNext_ = (recentNext_ + 1) % recentImpressions_.size();
    }
    World& world = GetWorld();
    Services& services = Services::Get(world);
    Preferences& prefs = GamePrefs::Get(world);
    // Small amounts add up in the preferences and so carry over between runs. With a threshold of
    // 0.01, a stored 0.008 plus a new 0.004 reports about 0.012 and starts again from zero; the
    // excess is part of the report and is not kept.
    float cache = prefs.GetFloat(kRevenueCacheKey, 0.0f) + static_cast<float>(info.revenue);
    RemoteConfigControl* rc = RemoteConfigControl::Instance();
    const float threshold = rc ? rc->revenueThreshold : RemoteConfigControl::kDefaultThreshold;
    if (cache >= threshold) {
        nlohmann::ordered_json p = nlohmann::ordered_json::object();
        p["currency"] = "usd";
        p["value"] = static_cast<double>(cache);
        services.Analytics().LogEvent("ad_revenue_with_threshold", p);
        services.Attribution().TrackEvent(services.Deployment().thresholdToken, static_cast<double>(cache), "USD");
        cache = 0.0f;
    }
    prefs.SetFloat(kRevenueCacheKey, cache);
    // The running total takes the same amount but is not reset when the threshold is reached.
    prefs.SetFloat(kTotalRevenueKey, prefs.GetFloat(kTotalRevenueKey, 0.0f) + static_cast<float>(info.revenue));
    prefs.Save();

    // From here on the single impression is reported, whether or not the threshold was met, with
    // its own revenue rather than the accumulated sum.
    nlohmann::ordered_json p = nlohmann::ordered_json::object();
    p["ad_platform"] = "Applovin";
    p["ad_unit"] = info.adUnitId;
    p["ad_format"] = info.formatLabel;
    p["ad_network"] = info.networkName;
    p["currency"] = "usd";
    p["value"] = info.revenue;
    services.Analytics().LogEvent("paid_ad_impression", p);
    AdRevenueRecord rec;
    rec.source = "applovin_max_sdk";
    rec.revenue = info.revenue;
    rec.currency = "USD";
    rec.network = info.networkName;
    rec.unit = info.adUnitId;
    rec.placement = info.placement;
    services.Attribution().TrackAdRevenue(rec);
}

}  // namespace hideout
