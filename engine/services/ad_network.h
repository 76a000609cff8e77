#pragma once
// AdNetwork: the ad mediation service seen from the game: account key and initialisation,
// interstitial and rewarded units (load, ready, show), a banner unit, and per-format callbacks.
// Every callback arrives on the main thread. LocalAdNetwork is the implementation shipped here.
#include <cstdint>
#include <functional>
#include <string>

#include "engine/core/event.h"
#include "engine/core/math.h"

namespace hideout {

enum class AdFormat { Interstitial, Rewarded, Banner };
// The format label the network reports in advertisement information: "INTER", "REWARDED", "BANNER".
const char* AdFormatLabel(AdFormat format);

// Advertisement information delivered with callbacks. An empty adUnitId means "no information".
struct AdInfo {
    std::string adUnitId;
    AdFormat format = AdFormat::Interstitial;
    std::string formatLabel;    // AdFormatLabel(format)
    std::string networkName;    // the network that filled the request
    std::string placement;      // the placement passed to Show, may be empty
    double revenue = 0.0;       // [US dollars] of this impression
    uint64_t impressionId = 0;  // the same for every report of one impression (0: unknown)
};

struct AdError {
    int code = 0;
    std::string message;
};

struct AdReward {
    std::string label = "coins";
    int amount = 1;
};

// Callbacks of one format. Handlers may subscribe/unsubscribe while raised (see Event).
struct AdFormatEvents {
    Event<const AdInfo&> loaded;
    Event<const std::string&, const AdError&> loadFailed;  // unit id, error
    Event<const AdInfo&> displayed;
    Event<const AdInfo&, const AdError&> displayFailed;
    Event<const AdInfo&> hidden;
    Event<const AdInfo&> clicked;
    Event<const AdInfo&, const AdReward&> rewardReceived;  // rewarded units only
    Event<const AdInfo&> revenuePaid;
};

enum class BannerPosition { BottomCenter, TopCenter };

class AdNetwork {
public:
    // [s real time] the longest a full-screen advertisement may cover the game: its close is
    // offered by then whatever length the advertisement claims.
    static constexpr double kMaxFullScreenSeconds = 60.0;

    virtual ~AdNetwork() = default;

    virtual void SetSdkKey(const std::string& key) = 0;
    // Starts initialisation; `onDone(ok)` is called once on a later frame.
    virtual void Initialize(std::function<void(bool ok)> onDone) = 0;
    virtual bool IsInitialized() const = 0;

    virtual void LoadInterstitial(const std::string& unitId) = 0;
    virtual bool IsInterstitialReady(const std::string& unitId) const = 0;
    virtual void ShowInterstitial(const std::string& unitId, const std::string& placement = "") = 0;

    virtual void LoadRewardedAd(const std::string& unitId) = 0;
    virtual bool IsRewardedAdReady(const std::string& unitId) const = 0;
    virtual void ShowRewardedAd(const std::string& unitId, const std::string& placement = "") = 0;

    virtual void CreateBanner(const std::string& unitId, BannerPosition position) = 0;
    virtual void SetBannerBackgroundColor(const std::string& unitId, Color color) = 0;
    virtual void ShowBanner(const std::string& unitId) = 0;
    virtual void HideBanner(const std::string& unitId) = 0;
    virtual bool IsBannerShowing(const std::string& unitId) const = 0;

    // True while a full-screen advertisement covers the game.
    virtual bool IsShowingFullScreen() const = 0;

    AdFormatEvents interstitialEvents;
    AdFormatEvents rewardedEvents;
    AdFormatEvents bannerEvents;
};

}  // namespace hideout
