/*
 * Records analytics events and user properties as JSON lines, and answers the dependency check
 * from a flag and the faults set on the delivery object. LogEvent and SetUserProperty build a
 * record stamped with the current time, and Record then appends it at once, drops it or hands it
 * to the delivery.
 */
#include "engine/services/local_analytics.h"

#include "engine/core/log.h"
#include "engine/services/service_timers.h"

namespace hideout {

LocalAnalytics::LocalAnalytics(ServiceTimers& timers, std::string path, bool dependenciesFail)
    : timers_(timers), file_(std::move(path)), dependenciesFail_(dependenciesFail) {}

void LocalAnalytics::CheckAndFixDependencies(std::function<void(bool, const std::string&)> onDone) {
    // Both flags are copied now, so changing them later does not alter an answer already on its
    // way.
    const bool fail = dependenciesFail_;
    const bool failInit = delivery_.Faults().failInit;
    delivery_.Deliver(kReadyDelaySeconds, [fail, failInit, onDone = std::move(onDone)] {
        if (!onDone) return;
        if (failInit)
            onDone(false, "UnavailableOther (the analytics service did not start)");
        else if (fail)
            onDone(false, "UnavailableOther (the deployment marks analytics as failing)");
        else
            onDone(true, "Available");
    });
}

void LocalAnalytics::Record(nlohmann::ordered_json record) {
    const CallbackFaults& f = delivery_.Faults();
    if (!f.Any()) {
        file_.Append(record);
        return;
    }
    if (f.failInit || f.neverCallBack) {
        // One warning covers all drops; nothing resets the flag.
        if (!droppedLogged_) Log::Warning("analytics: the service is not answering; events are dropped");
        droppedLogged_ = true;
        return;
    }
    // The record is not moved out of the callable, so a second run appends the same line again.
    delivery_.Deliver(0.0, [this, record = std::move(record)] { file_.Append(record); });
}

void LocalAnalytics::SetUserId(const std::string& id) {
    userId_ = id;
    Log::Info(Str("analytics: user id ", id));
}

void LocalAnalytics::LogEvent(std::string_view name, const nlohmann::ordered_json& params) {
    nlohmann::ordered_json r;
    // Stamped before Record, so a late line keeps the event's own time.
    r["t"] = timers_.Now();
    r["kind"] = "event";
    r["name"] = std::string(name);
    r["params"] = params.is_object() ? params : nlohmann::ordered_json::object();
    Record(std::move(r));
}

void LocalAnalytics::SetUserProperty(std::string_view name, std::string_view value) {
    nlohmann::ordered_json r;
    r["t"] = timers_.Now();
    r["kind"] = "user_property";
    r["name"] = std::string(name);
    r["value"] = std::string(value);
    Record(std::move(r));
}

}  // namespace hideout
