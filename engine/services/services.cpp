/*
 * Builds a world's bundle of outside services, drives it each frame and lets it be set up again.
 * The constructor reads the deployment first, then creates the local implementations, which share
 * timers_. The Input phase runs the due callbacks before the local ad network ticks. Install on a
 * world that already has the bundle goes through Apply, which renews only what the options and the
 * deployment file decide. localAds_ is a second, non-owning pointer to the object in ads_, so the
 * two must change together.
 */
#include "engine/services/services.h"

#include "engine/core/log.h"
#include "engine/services/callback_faults.h"
#include "engine/services/local_ad_network.h"
#include "engine/services/local_analytics.h"
#include "engine/services/local_attribution.h"
#include "engine/services/local_remote_config.h"
#include "engine/services/ui_ad_presenter.h"

namespace hideout {

namespace {

// Declared here because Apply and the constructor use it ahead of its definition, in the reopened
// unnamed namespace at the end.
std::unique_ptr<AdPresenter> MakePresenter(World& world, const ServicesOptions& options);

}  // namespace

Services& Services::Install(World& world, const ServicesOptions& options) {
    if (Services* s = world.GetSystem<Services>()) {
        s->Apply(options);
        return *s;
    }
    return world.AddSystem<Services>(world, options);
}

Services& Services::Get(World& world) {
    if (Services* s = world.GetSystem<Services>()) return *s;
    return world.AddSystem<Services>(world, ServicesOptions{});
}

void Services::Apply(const ServicesOptions& options) {
    const std::string deploymentPath =
        options.deploymentPath.empty() ? world_.ContentPath("deployment.json") : options.deploymentPath;
    deployment_ = DeploymentSettings::Load(deploymentPath);
    // The casts skip an implementation swapped in through a setter, so only the local ones take
    // these settings.
    if (auto* a = dynamic_cast<LocalAnalytics*>(analytics_.get())) a->SetDependenciesFail(deployment_.analyticsFails);
    if (localAds_) localAds_->SetPresenter(MakePresenter(world_, options));
    // An unset path leaves the current one in place; a set but empty one is still passed on.
    if (auto* rc = dynamic_cast<LocalRemoteConfig*>(remoteConfig_.get()); rc && options.shippedRemoteConfigPath)
        rc->SetShippedPath(*options.shippedRemoteConfigPath);
    phone_->SetAllowSpawn(options.windowed && !world_.GetClock().IsVirtual());
}

Services& Services::Get() { return Get(World::Current()); }

Services::Services(World& world, const ServicesOptions& options) : world_(world), timers_(world) {
    const bool hasData = !world.Settings().dataDir.empty();
    auto dataFile = [&](const char* name) { return hasData ? world.DataPath(name) : std::string(); };

    const std::string deploymentPath =
        options.deploymentPath.empty() ? world.ContentPath("deployment.json") : options.deploymentPath;
    deployment_ = DeploymentSettings::Load(deploymentPath);

    const std::string tuningPath = hasData ? world.DataPath("ad_network.json") : std::string();
    AdNetworkTuning tuning = tuningPath.empty() ? AdNetworkTuning{} : AdNetworkTuning::Load(tuningPath);
    auto ads = std::make_unique<LocalAdNetwork>(timers_, tuning, MakePresenter(world, options));
    // Taken before the move, which leaves the local pointer null.
    localAds_ = ads.get();
    ads_ = std::move(ads);

    auto analytics = std::make_unique<LocalAnalytics>(timers_, dataFile("analytics.jsonl"), deployment_.analyticsFails);
    // Done while the pointer still has its concrete type; analytics_ only offers the interface.
    if (hasData) analytics->SetFaults(CallbackFaults::Load(world.DataPath("analytics.json")));
    analytics_ = std::move(analytics);
    attribution_ = std::make_unique<LocalAttribution>(timers_, dataFile("attribution.jsonl"));
    remoteConfig_ = std::make_unique<LocalRemoteConfig>(
        timers_, dataFile("remote_config.json"),
        options.shippedRemoteConfigPath.value_or(world.ContentPath("remote_config.json")));
    // Headless runs never start other programs.
    const bool allowSpawn = options.windowed && !world.GetClock().IsVirtual();
    phone_ = std::make_unique<PhoneServices>(timers_, dataFile("device_id.txt"), allowSpawn);
    if (!hasData) Log::Info("services: no data directory; analytics and attribution records are not written");
}

// Members are destroyed in reverse order of declaration, so the services go before timers_, on
// which they were built.
Services::~Services() = default;

void Services::SetAds(std::unique_ptr<AdNetwork> ads) {
    ads_ = std::move(ads);
    // The assignment destroyed the old network, so the raw pointer is renewed at once. It is null
    // for another implementation, and Apply and OnPhase then skip it.
    localAds_ = dynamic_cast<LocalAdNetwork*>(ads_.get());
}

void Services::OnPhase(FramePhase phase, World&) {
    // Other phases are ignored, so the timers are run from here once per Input phase.
    if (phase != FramePhase::Input) return;
    timers_.RunDue();
    if (localAds_) localAds_->Tick();
}

namespace {

std::unique_ptr<AdPresenter> MakePresenter(World& world, const ServicesOptions& options) {
    // Headless runs keep the same timings and close each advertisement at its end.
    if (options.windowed && !world.GetClock().IsVirtual()) return std::make_unique<UiAdPresenter>(world);
    return std::make_unique<HeadlessAdPresenter>();
}

}  // namespace

}  // namespace hideout
