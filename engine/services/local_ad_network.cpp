#include "engine/services/local_ad_network.h"

#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/core/bounded_json.h"
#include "engine/core/log.h"
#include "engine/core/text_file.h"
#include "engine/services/service_timers.h"

namespace hideout {

const char* AdFormatLabel(AdFormat format) {
    switch (format) {
        case AdFormat::Interstitial:
            return "INTER";
        case AdFormat::Rewarded:
            return "REWARDED";
        case AdFormat::Banner:
            return "BANNER";
    }
    return "INTER";
}

// --- Tuning -----------------------------------------------------------------------------------

namespace {

using json = nlohmann::json;

// Reads a number member; wrong types are ignored, values outside [lo, hi] clamped, both logged.
void ReadNumber(const json& root, const std::string& file, const char* key, double lo, double hi, double& out) {
    auto it = root.find(key);
    if (it == root.end()) return;
    if (!it->is_number()) {
        Log::Warning(
            Str(file, ": \"", key, "\" must be a number (got ", BoundedJson::Describe(*it), "); ", out, " kept"));
        return;
    }
    double v = it->get<double>();
    if (!std::isfinite(v)) {
        Log::Warning(Str(file, ": \"", key, "\" is not finite; ", out, " kept"));
        return;
    }
    if (v < lo || v > hi) {
        const double c = v < lo ? lo : hi;
        Log::Warning(Str(file, ": \"", key, "\" = ", v, " is outside ", lo, "..", hi, "; ", c, " used"));
        v = c;
    }
    out = v;
}

void ReadBool(const json& root, const std::string& file, const char* key, bool& out) {
    auto it = root.find(key);
    if (it == root.end()) return;
    if (!it->is_boolean()) {
        Log::Warning(Str(file, ": \"", key, "\" must be true or false (got ", BoundedJson::Describe(*it), "); ",
                         out ? "true" : "false", " kept"));
        return;
    }
    out = it->get<bool>();
}

}  // namespace

AdNetworkTuning AdNetworkTuning::Load(const std::string& path) {
    const TextFile file = ReadTextFile(path, kMaxFileBytes);
    if (file.status == TextFileStatus::Missing) return {};
    if (!file.Ok()) {
        Log::Warning(Str(path, ": cannot be read (", file.error, "); the ad network keeps its default tuning"));
        return {};
    }
    return Parse(file.text, path);
}

AdNetworkTuning AdNetworkTuning::Parse(const std::string& text, const std::string& file) {
    AdNetworkTuning t;
    json root;
    std::string why;
    if (!BoundedJson::Parse(text, JsonLimits{kMaxFileBytes, 32}, root, &why) || !root.is_object()) {
        Log::Warning(Str(file, ": not a JSON object (", why.empty() ? BoundedJson::Describe(root) : why,
                         "); the ad network keeps its default tuning"));
        return t;
    }
    constexpr double kBig = 1e6;
    ReadNumber(root, file, "fillRate", 0, 1, t.fillRate);
    ReadNumber(root, file, "loadLatencySeconds", 0, kBig, t.loadLatencySeconds);
    ReadNumber(root, file, "initLatencySeconds", 0, kBig, t.initLatencySeconds);
    ReadNumber(root, file, "displayFailureRate", 0, 1, t.displayFailureRate);
    ReadNumber(root, file, "adLengthSeconds", 0.1, kBig, t.adLengthSeconds);
    ReadNumber(root, file, "rewardSeconds", 0, kBig, t.rewardSeconds);
    ReadNumber(root, file, "bannerRefreshSeconds", 1, kBig, t.bannerRefreshSeconds);
    ReadNumber(root, file, "lateSeconds", 0, kBig, t.lateSeconds);
    // Revenue: one number for every format, or an object per format.
    if (auto r = root.find("revenuePerImpression"); r != root.end()) {
        if (r->is_object()) {
            ReadNumber(*r, file + " revenuePerImpression", "interstitial", 0, 1000, t.interstitialRevenue);
            ReadNumber(*r, file + " revenuePerImpression", "rewarded", 0, 1000, t.rewardedRevenue);
            ReadNumber(*r, file + " revenuePerImpression", "banner", 0, 1000, t.bannerRevenue);
        } else {
            double all = -1;
            ReadNumber(root, file, "revenuePerImpression", 0, 1000, all);
            if (all >= 0) t.interstitialRevenue = t.rewardedRevenue = t.bannerRevenue = all;
        }
    }
    if (auto s = root.find("seed"); s != root.end()) {
        if (s->is_number_unsigned())
            t.seed = s->get<uint64_t>();
        else
            Log::Warning(Str(file, ": \"seed\" must be a whole number >= 0 (got ", BoundedJson::Describe(*s), "); ",
                             t.seed, " kept"));
    }
    if (auto n = root.find("networkName"); n != root.end()) {
        if (n->is_string() && !n->get<std::string>().empty() && n->get<std::string>().size() <= kMaxNameBytes)
            t.networkName = n->get<std::string>();
        else
            Log::Warning(Str(file, ": \"networkName\" must be a string of 1 to ", kMaxNameBytes, " bytes; \"",
                             t.networkName, "\" kept"));
    }
    ReadBool(root, file, "neverCallBack", t.neverCallBack);
    ReadBool(root, file, "callBackTwice", t.callBackTwice);
    ReadBool(root, file, "outOfOrder", t.outOfOrder);
    ReadBool(root, file, "failInit", t.failInit);

    static const char* kKnown[] = {
        "fillRate",      "loadLatencySeconds",   "initLatencySeconds", "displayFailureRate",   "adLengthSeconds",
        "rewardSeconds", "bannerRefreshSeconds", "lateSeconds",        "revenuePerImpression", "seed",
        "networkName",   "neverCallBack",        "callBackTwice",      "outOfOrder",           "failInit"};
    for (auto it = root.begin(); it != root.end(); ++it) {
        bool known = false;
        for (const char* k : kKnown) known |= it.key() == k;
        if (!known) Log::Warning(Str(file, ": unknown member \"", BoundedJson::Shorten(it.key(), 80), "\" ignored"));
    }
    return t;
}

// --- Network ----------------------------------------------------------------------------------

LocalAdNetwork::LocalAdNetwork(ServiceTimers& timers, AdNetworkTuning tuning, std::unique_ptr<AdPresenter> presenter)
    : timers_(timers), tuning_(std::move(tuning)), presenter_(std::move(presenter)), rng_(tuning_.seed) {
    if (!presenter_) presenter_ = std::make_unique<HeadlessAdPresenter>();
}

LocalAdNetwork::~LocalAdNetwork() { *alive_ = false; }

void LocalAdNetwork::SetPresenter(std::unique_ptr<AdPresenter> presenter) {
    if (!presenter) presenter = std::make_unique<HeadlessAdPresenter>();
    if (show_) presenter_->HideFullScreen();
    presenter_ = std::move(presenter);
}

void LocalAdNetwork::SetSdkKey(const std::string& key) { sdkKey_ = key; }

void LocalAdNetwork::Initialize(std::function<void(bool)> onDone) {
    std::weak_ptr<bool> alive = alive_;
    if (initialized_) {
        timers_.After(0.0, [alive, onDone] {
            if (!alive.expired() && onDone) onDone(true);
        });
        return;
    }
    initializing_ = true;
    timers_.After(tuning_.initLatencySeconds + tuning_.lateSeconds, [this, alive, onDone] {
        if (alive.expired()) return;
        initializing_ = false;
        if (tuning_.failInit) {
            Log::Warning("ad network: initialisation failed (failInit)");
            if (onDone) onDone(false);
            return;
        }
        if (sdkKey_.empty()) {
            Log::Warning("ad network: no account key set; not initialised (advertisements stay unavailable)");
            if (onDone) onDone(false);
            return;
        }
        initialized_ = true;
        if (onDone) onDone(true);
    });
}

bool LocalAdNetwork::Roll(double rate) {
    if (rate >= 1.0) return true;
    if (rate <= 0.0) return false;
    return std::uniform_real_distribution<double>(0.0, 1.0)(rng_) < rate;
}

AdInfo LocalAdNetwork::MakeInfo(const std::string& unitId, AdFormat format, const std::string& placement) const {
    AdInfo info;
    info.adUnitId = unitId;
    info.format = format;
    info.formatLabel = AdFormatLabel(format);
    info.networkName = tuning_.networkName;
    info.placement = placement;
    info.revenue = format == AdFormat::Interstitial ? tuning_.interstitialRevenue
                   : format == AdFormat::Rewarded   ? tuning_.rewardedRevenue
                                                    : tuning_.bannerRevenue;
    return info;
}

AdFormatEvents& LocalAdNetwork::EventsFor(AdFormat format) {
    return format == AdFormat::Interstitial ? interstitialEvents
           : format == AdFormat::Rewarded   ? rewardedEvents
                                            : bannerEvents;
}

LocalAdNetwork::Unit& LocalAdNetwork::UnitFor(const std::string& id, AdFormat format) {
    for (auto& u : units_)
        if (u.id == id && u.format == format) return u;
    units_.push_back(Unit{id, format});
    return units_.back();
}

const LocalAdNetwork::Unit* LocalAdNetwork::FindUnit(const std::string& id) const {
    for (auto& u : units_)
        if (u.id == id) return &u;
    return nullptr;
}

void LocalAdNetwork::Deliver(double delay, std::function<void()> fn) {
    if (tuning_.neverCallBack) return;
    std::weak_ptr<bool> alive = alive_;
    auto guarded = [alive, fn] {
        if (!alive.expired()) fn();
    };
    const double at = delay + tuning_.lateSeconds;
    timers_.After(at, guarded);
    if (tuning_.callBackTwice) timers_.After(at, guarded);
}

void LocalAdNetwork::DeliverOrDefer(std::function<void()> fn) {
    if (tuning_.outOfOrder && show_)
        show_->deferred.push_back(std::move(fn));
    else
        Deliver(0.0, std::move(fn));
}

void LocalAdNetwork::Load(const std::string& unitId, AdFormat format) {
    Unit& unit = UnitFor(unitId, format);
    const uint64_t token = nextToken_++;
    unit.loadToken = token;
    unit.loading = true;
    std::string failure;
    if (!initialized_) failure = "the ad network is not initialised";
    if (unitId.empty()) failure = "no advertisement unit id (deployment setting missing)";
    Deliver(tuning_.loadLatencySeconds, [this, unitId, format, token, failure] {
        Unit& u = UnitFor(unitId, format);
        if (u.loadToken != token) return;  // superseded by a newer load
        u.loading = false;
        if (failure.empty() && Roll(tuning_.fillRate)) {
            u.ready = true;
            EventsFor(format).loaded.Raise(MakeInfo(unitId, format, ""));
        } else {
            EventsFor(format).loadFailed.Raise(unitId,
                                               failure.empty() ? AdError{204, "No fill"} : AdError{-1, failure});
        }
    });
}

void LocalAdNetwork::LoadInterstitial(const std::string& unitId) { Load(unitId, AdFormat::Interstitial); }
void LocalAdNetwork::LoadRewardedAd(const std::string& unitId) { Load(unitId, AdFormat::Rewarded); }

bool LocalAdNetwork::IsInterstitialReady(const std::string& unitId) const {
    for (auto& u : units_)
        if (u.id == unitId && u.format == AdFormat::Interstitial) return u.ready;
    return false;
}

bool LocalAdNetwork::IsRewardedAdReady(const std::string& unitId) const {
    for (auto& u : units_)
        if (u.id == unitId && u.format == AdFormat::Rewarded) return u.ready;
    return false;
}

void LocalAdNetwork::ShowInterstitial(const std::string& unitId, const std::string& placement) {
    ShowFullScreen(unitId, AdFormat::Interstitial, placement);
}
void LocalAdNetwork::ShowRewardedAd(const std::string& unitId, const std::string& placement) {
    ShowFullScreen(unitId, AdFormat::Rewarded, placement);
}

void LocalAdNetwork::ShowFullScreen(const std::string& unitId, AdFormat format, const std::string& placement) {
    AdInfo info = MakeInfo(unitId, format, placement);
    AdFormatEvents& events = EventsFor(format);
    auto failDisplay = [&](AdError error) {
        Deliver(0.0, [&events, info, error] { events.displayFailed.Raise(info, error); });
    };
    if (show_) return failDisplay({-23, "another advertisement is showing"});
    Unit& unit = UnitFor(unitId, format);
    if (!unit.ready) return failDisplay({-24, "no advertisement loaded for this unit"});
    unit.ready = false;  // a loaded advertisement shows once
    if (Roll(tuning_.displayFailureRate)) return failDisplay({-5001, "the advertisement failed to display"});

    info.impressionId = nextToken_++;
    show_ = std::make_unique<Show>();
    show_->info = info;
    show_->started = timers_.Now();
    FullScreenAdView view;
    view.title = format == AdFormat::Rewarded ? "Rewarded advertisement" : "Advertisement";
    view.networkName = tuning_.networkName;
    view.rewarded = format == AdFormat::Rewarded;
    view.lengthSeconds = OnScreenSeconds();
    std::weak_ptr<bool> alive = alive_;
    presenter_->ShowFullScreen(view, [this, alive] {
        if (!alive.expired()) RequestClose();
    });
    presenter_->UpdateFullScreen(view.lengthSeconds, false, false);
    DeliverOrDefer([&events, info] { events.displayed.Raise(info); });
    DeliverOrDefer([&events, info] { events.revenuePaid.Raise(info); });
}

double LocalAdNetwork::OnScreenSeconds() {
    if (tuning_.adLengthSeconds <= kMaxFullScreenSeconds) return tuning_.adLengthSeconds;
    if (!lengthCapLogged_)
        Log::Warning(Str("ad network: an advertisement of ", tuning_.adLengthSeconds, " s is longer than the ",
                         kMaxFullScreenSeconds, " s one may cover the game; its close is offered at ",
                         kMaxFullScreenSeconds, " s"));
    lengthCapLogged_ = true;
    return kMaxFullScreenSeconds;
}

void LocalAdNetwork::Tick() {
    if (!show_) return;
    const double elapsed = timers_.Now() - show_->started;
    if (show_->info.format == AdFormat::Rewarded && !show_->rewardEarned &&
        tuning_.rewardSeconds <= OnScreenSeconds() && elapsed >= tuning_.rewardSeconds) {
        show_->rewardEarned = true;
        AdInfo info = show_->info;
        DeliverOrDefer([this, info] { rewardedEvents.rewardReceived.Raise(info, AdReward{}); });
    }
    const double onScreen = OnScreenSeconds();
    if (elapsed >= onScreen) show_->closeAvailable = true;
    const double left = std::max(0.0, onScreen - elapsed);
    presenter_->UpdateFullScreen(left, show_->rewardEarned, show_->closeAvailable);
    if (show_->closeAvailable && presenter_->ClosesByItself()) Close();
}

void LocalAdNetwork::RequestClose() {
    if (show_ && show_->closeAvailable) Close();
}

void LocalAdNetwork::Close() {
    presenter_->HideFullScreen();
    AdInfo info = show_->info;
    AdFormatEvents& events = EventsFor(info.format);
    DeliverOrDefer([&events, info] { events.hidden.Raise(info); });
    std::vector<std::function<void()>> deferred = std::move(show_->deferred);
    show_.reset();
    for (auto it = deferred.rbegin(); it != deferred.rend(); ++it) Deliver(0.0, std::move(*it));
}

// --- Banner -----------------------------------------------------------------------------------

void LocalAdNetwork::CreateBanner(const std::string& unitId, BannerPosition) {
    for (auto& b : banners_)
        if (b.id == unitId) return;
    Banner b;
    b.id = unitId;
    b.created = true;
    banners_.push_back(b);
}

void LocalAdNetwork::SetBannerBackgroundColor(const std::string& unitId, Color color) {
    for (auto& b : banners_)
        if (b.id == unitId) {
            b.background = color;
            if (b.showing) presenter_->SetBannerVisible(true, color);
        }
}

void LocalAdNetwork::ShowBanner(const std::string& unitId) {
    for (auto& b : banners_) {
        if (b.id != unitId) continue;
        if (b.showing) return;
        b.showing = true;
        presenter_->SetBannerVisible(true, b.background);
        if (!initialized_ || unitId.empty()) return;  // an empty strip: nothing fills it
        BannerImpression(unitId);
        return;
    }
    Log::Warning(Str("ad network: ShowBanner for a banner that was not created (", unitId, ")"));
}

void LocalAdNetwork::BannerImpression(const std::string& unitId) {
    // First impression after the load latency, then one per refresh while the banner shows.
    std::weak_ptr<bool> alive = alive_;
    for (auto& b : banners_) {
        if (b.id != unitId) continue;
        b.refreshTimer = timers_.After(b.refreshTimer ? tuning_.bannerRefreshSeconds : tuning_.loadLatencySeconds,
                                       [this, alive, unitId] {
                                           if (alive.expired()) return;
                                           for (auto& bb : banners_) {
                                               if (bb.id != unitId || !bb.showing) continue;
                                               if (Roll(tuning_.fillRate)) {
                                                   AdInfo info = MakeInfo(unitId, AdFormat::Banner, "");
                                                   info.impressionId = nextToken_++;
                                                   Deliver(0.0, [this, info] {
                                                       bannerEvents.loaded.Raise(info);
                                                       bannerEvents.revenuePaid.Raise(info);
                                                   });
                                               } else {
                                                   Deliver(0.0, [this, unitId] {
                                                       bannerEvents.loadFailed.Raise(unitId, AdError{204, "No fill"});
                                                   });
                                               }
                                               BannerImpression(unitId);
                                           }
                                       });
    }
}

void LocalAdNetwork::HideBanner(const std::string& unitId) {
    for (auto& b : banners_) {
        if (b.id != unitId || !b.showing) continue;
        b.showing = false;
        if (b.refreshTimer) timers_.Cancel(b.refreshTimer);
        b.refreshTimer = 0;
        presenter_->SetBannerVisible(false, b.background);
    }
}

bool LocalAdNetwork::IsBannerShowing(const std::string& unitId) const {
    for (auto& b : banners_)
        if (b.id == unitId) return b.showing;
    return false;
}

}  // namespace hideout
