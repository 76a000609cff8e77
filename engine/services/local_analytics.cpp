#include "engine/services/local_analytics.h"

#include "engine/core/log.h"
#include "engine/services/service_timers.h"

namespace hideout {

LocalAnalytics::LocalAnalytics(ServiceTimers& timers, std::string path, bool dependenciesFail)
    : timers_(timers), file_(std::move(path)), dependenciesFail_(dependenciesFail) {}

void LocalAnalytics::CheckAndFixDependencies(std::function<void(bool, const std::string&)> onDone) {
    std::weak_ptr<bool> alive = alive_;
    const bool fail = dependenciesFail_;
    timers_.After(kReadyDelaySeconds, [alive, fail, onDone = std::move(onDone)] {
        if (alive.expired() || !onDone) return;
        if (fail)
            onDone(false, "UnavailableOther (the deployment marks analytics as failing)");
        else
            onDone(true, "Available");
    });
}

void LocalAnalytics::SetUserId(const std::string& id) {
    userId_ = id;
    Log::Info(Str("analytics: user id ", id));
}

void LocalAnalytics::LogEvent(std::string_view name, const nlohmann::ordered_json& params) {
    nlohmann::ordered_json r;
    r["t"] = timers_.Now();
    r["kind"] = "event";
    r["name"] = std::string(name);
    r["params"] = params.is_object() ? params : nlohmann::ordered_json::object();
    file_.Append(r);
}

void LocalAnalytics::SetUserProperty(std::string_view name, std::string_view value) {
    nlohmann::ordered_json r;
    r["t"] = timers_.Now();
    r["kind"] = "user_property";
    r["name"] = std::string(name);
    r["value"] = std::string(value);
    file_.Append(r);
}

}  // namespace hideout
