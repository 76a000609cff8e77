#pragma once
// Services: the outside services the game calls but does not own, one of each, installed on the
// world as a system so game code finds them with Services::Get(world):
//   Deployment()  settings (keys, unit ids, tokens, addresses)
//   Ads()         ad mediation          (LocalAdNetwork: ad_network.json)
//   Analytics()   events, user props    (LocalAnalytics: analytics.jsonl)
//   Attribution() tokens, ad revenue    (LocalAttribution: attribution.jsonl)
//   RemoteConfig() publisher values     (LocalRemoteConfig: remote_config.json, else the shipped one)
//   Phone()       toast, pages, device id, reachability
// File names are in the world's data directory. Implementations can be swapped (tests, a real
// provider) with the Set... calls.
#include <memory>
#include <optional>
#include <string>

#include "engine/core/world.h"
#include "engine/services/ad_network.h"
#include "engine/services/analytics_service.h"
#include "engine/services/attribution_service.h"
#include "engine/services/deployment_settings.h"
#include "engine/services/phone_services.h"
#include "engine/services/remote_config_service.h"
#include "engine/services/service_timers.h"

namespace hideout {

class LocalAdNetwork;

struct ServicesOptions {
    std::string deploymentPath;  // empty: World::ContentPath("deployment.json")
    // The publisher's remote values, served when the data directory has no remote_config.json.
    // Unset: World::ContentPath("remote_config.json"); empty: none.
    std::optional<std::string> shippedRemoteConfigPath;
    // Draw advertisements with the UI module; false (and always when headless) uses the headless
    // presenter with the same timings.
    bool windowed = false;
};

class Services final : public WorldSystem {
public:
    // Creates the bundle on `world` with `options` and returns it. If something already used the
    // services (and so installed them with the defaults), the options are applied to the
    // existing bundle: the deployment is read again and the presenter and opener are set.
    static Services& Install(World& world, const ServicesOptions& options = {});
    // The bundle of `world`, installed with default options on first use.
    static Services& Get(World& world);
    static Services& Get();  // of World::Current()

    Services(World& world, const ServicesOptions& options);
    ~Services() override;
    void OnPhase(FramePhase phase, World& world) override;

    const DeploymentSettings& Deployment() const { return deployment_; }
    AdNetwork& Ads() { return *ads_; }
    AnalyticsService& Analytics() { return *analytics_; }
    AttributionService& Attribution() { return *attribution_; }
    RemoteConfigService& RemoteConfig() { return *remoteConfig_; }
    PhoneServices& Phone() { return *phone_; }
    ServiceTimers& Timers() { return timers_; }
    // The local ad network, or nullptr when another implementation was set.
    LocalAdNetwork* LocalAds() { return localAds_; }

    void SetDeployment(DeploymentSettings d) { deployment_ = std::move(d); }
    void SetAds(std::unique_ptr<AdNetwork> ads);
    void SetAnalytics(std::unique_ptr<AnalyticsService> a) { analytics_ = std::move(a); }
    void SetAttribution(std::unique_ptr<AttributionService> a) { attribution_ = std::move(a); }
    void SetRemoteConfig(std::unique_ptr<RemoteConfigService> r) { remoteConfig_ = std::move(r); }

private:
    void Apply(const ServicesOptions& options);

    World& world_;
    ServiceTimers timers_;
    DeploymentSettings deployment_;
    std::unique_ptr<AdNetwork> ads_;
    LocalAdNetwork* localAds_ = nullptr;
    std::unique_ptr<AnalyticsService> analytics_;
    std::unique_ptr<AttributionService> attribution_;
    std::unique_ptr<RemoteConfigService> remoteConfig_;
    std::unique_ptr<PhoneServices> phone_;
};

}  // namespace hideout
