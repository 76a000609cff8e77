#pragma once
// LocalAnalytics: appends one JSON object per line to analytics.jsonl in the data directory:
//   {"t": seconds on the world clock, "kind": "event", "name": ..., "params": {...}}
//   {"t": ..., "kind": "user_property", "name": ..., "value": ...}
// The dependency check succeeds after a short delay, or fails when the deployment says so.
// SetFaults makes it misbehave (analytics.json in the data directory, see CallbackFaults): the
// check's answer comes never, twice, late, or not at all (failInit: unavailable, events dropped),
// and events are recorded late, twice, out of order or never, as a faulty provider would.
#include <memory>

#include "engine/services/analytics_service.h"
#include "engine/services/callback_faults.h"
#include "engine/services/json_lines_file.h"

namespace hideout {

class ServiceTimers;

class LocalAnalytics final : public AnalyticsService {
public:
    static constexpr double kReadyDelaySeconds = 0.5;  // [s] real time of the dependency check

    LocalAnalytics(ServiceTimers& timers, std::string path, bool dependenciesFail);
    void CheckAndFixDependencies(std::function<void(bool available, const std::string& status)> onDone) override;
    void SetUserId(const std::string& id) override;
    void LogEvent(std::string_view name, const nlohmann::ordered_json& params) override;
    using AnalyticsService::LogEvent;
    void SetUserProperty(std::string_view name, std::string_view value) override;

    const std::string& UserId() const { return userId_; }
    void SetDependenciesFail(bool fail) { dependenciesFail_ = fail; }
    void SetFaults(const CallbackFaults& faults) { delivery_.SetFaults(faults); }
    const std::string& Path() const { return file_.Path(); }

private:
    ServiceTimers& timers_;
    JsonLinesFile file_;
    bool dependenciesFail_;
    std::string userId_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    FaultyDelivery delivery_{timers_, alive_};
    bool droppedLogged_ = false;

    void Record(nlohmann::ordered_json record);
};

}  // namespace hideout
