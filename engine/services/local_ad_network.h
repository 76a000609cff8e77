#pragma once
// LocalAdNetwork: an ad network that behaves like a mediation service without one. Loads take
// latency on the world's clock and fill by a rate; shows run a countdown (the presenter draws it),
// rewarded units earn their reward at a set second, and every impression pays revenue. Tuned by
// ad_network.json in the data directory; the misbehaviour switches there let reliability tests
// make the network forget, repeat, delay or scramble its callbacks.
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/services/ad_network.h"
#include "engine/services/ad_presenter.h"

namespace hideout {

class ServiceTimers;

struct AdNetworkTuning {
    double fillRate = 1.0;               // [0..1] share of loads that fill
    double loadLatencySeconds = 1.0;     // [s, >= 0] real time from load to loaded/failed
    double initLatencySeconds = 0.5;     // [s, >= 0] real time of initialisation
    double displayFailureRate = 0.0;     // [0..1] share of shows that fail to display
    double adLengthSeconds = 5.0;        // [s, > 0] countdown of a full-screen advertisement; its
                                         //   close is offered by AdNetwork::kMaxFullScreenSeconds
    double rewardSeconds = 4.0;          // [s, >= 0] into a rewarded one when the reward is earned;
                                         //   beyond adLengthSeconds the reward is never earned
    double interstitialRevenue = 0.004;  // [US dollars, >= 0] per impression
    double rewardedRevenue = 0.01;
    double bannerRevenue = 0.0005;
    double bannerRefreshSeconds = 30.0;  // [s, > 0] a shown banner pays one impression per refresh
    uint64_t seed = 1;
    std::string networkName = "LocalNetwork";
    // Misbehaviour (all off by default).
    bool neverCallBack = false;  // loads and shows never report back
    bool callBackTwice = false;  // every callback is delivered twice
    double lateSeconds = 0.0;    // [s, >= 0] added to every callback's delay
    bool outOfOrder = false;     // a show's callbacks arrive together at its end, in reverse order
    bool failInit = false;       // initialisation reports failure; loads then fail

    static constexpr size_t kMaxFileBytes = 64 * 1024;
    static constexpr size_t kMaxNameBytes = 64;  // of networkName

    // Reads `path` (missing file = these defaults). Nonsense values are clamped or ignored, each
    // with a log line naming the file and the member; a file past the size or nesting limits, or
    // one that cannot be read, leaves every default.
    static AdNetworkTuning Load(const std::string& path);
    static AdNetworkTuning Parse(const std::string& text, const std::string& fileName);
};

class LocalAdNetwork final : public AdNetwork {
public:
    LocalAdNetwork(ServiceTimers& timers, AdNetworkTuning tuning, std::unique_ptr<AdPresenter> presenter);
    ~LocalAdNetwork() override;

    void SetSdkKey(const std::string& key) override;
    void Initialize(std::function<void(bool ok)> onDone) override;
    bool IsInitialized() const override { return initialized_; }

    void LoadInterstitial(const std::string& unitId) override;
    bool IsInterstitialReady(const std::string& unitId) const override;
    void ShowInterstitial(const std::string& unitId, const std::string& placement = "") override;

    void LoadRewardedAd(const std::string& unitId) override;
    bool IsRewardedAdReady(const std::string& unitId) const override;
    void ShowRewardedAd(const std::string& unitId, const std::string& placement = "") override;

    void CreateBanner(const std::string& unitId, BannerPosition position) override;
    void SetBannerBackgroundColor(const std::string& unitId, Color color) override;
    void ShowBanner(const std::string& unitId) override;
    void HideBanner(const std::string& unitId) override;
    bool IsBannerShowing(const std::string& unitId) const override;

    bool IsShowingFullScreen() const override { return show_ != nullptr; }

    // Advances the showing advertisement; the Services system calls it every frame.
    void Tick();
    // The user tapped the close button (only honoured once the countdown has ended).
    void RequestClose();

    const AdNetworkTuning& Tuning() const { return tuning_; }
    void SetTuning(const AdNetworkTuning& tuning) { tuning_ = tuning; }
    AdPresenter& Presenter() { return *presenter_; }
    void SetPresenter(std::unique_ptr<AdPresenter> presenter);

private:
    struct Unit {
        std::string id;
        AdFormat format = AdFormat::Interstitial;
        bool loading = false;
        bool ready = false;
        uint64_t loadToken = 0;  // a newer load supersedes the pending one
    };
    struct Show {
        AdInfo info;
        double started = 0.0;
        bool rewardEarned = false;
        bool closeAvailable = false;
        std::vector<std::function<void()>> deferred;  // outOfOrder: delivered at the end
    };
    struct Banner {
        std::string id;
        bool created = false;
        bool showing = false;
        Color background{0, 0, 0, 1};
        uint64_t refreshTimer = 0;
    };

    Unit& UnitFor(const std::string& id, AdFormat format);
    const Unit* FindUnit(const std::string& id) const;
    AdFormatEvents& EventsFor(AdFormat format);
    void Load(const std::string& unitId, AdFormat format);
    void ShowFullScreen(const std::string& unitId, AdFormat format, const std::string& placement);
    void Close();
    // Delivers a callback after `delay` (plus lateSeconds; twice when callBackTwice).
    void Deliver(double delay, std::function<void()> fn);
    void DeliverOrDefer(std::function<void()> fn);
    void BannerImpression(const std::string& unitId);
    bool Roll(double rate);
    // How long the showing advertisement covers the game before its close is offered.
    double OnScreenSeconds();
    AdInfo MakeInfo(const std::string& unitId, AdFormat format, const std::string& placement) const;

    ServiceTimers& timers_;
    AdNetworkTuning tuning_;
    std::unique_ptr<AdPresenter> presenter_;
    std::mt19937_64 rng_;
    std::string sdkKey_;
    bool initialized_ = false;
    bool initializing_ = false;
    std::vector<Unit> units_;
    std::vector<Banner> banners_;
    std::unique_ptr<Show> show_;
    uint64_t nextToken_ = 1;
    bool lengthCapLogged_ = false;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace hideout
