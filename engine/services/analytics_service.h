#pragma once
// AnalyticsService: events with parameters, user properties, a user id and a dependency
// (readiness) check. LocalAnalytics records them as JSON lines in the data directory.
#include <functional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace hideout {

class AnalyticsService {
public:
    virtual ~AnalyticsService() = default;
    // `onDone(available, status)` is called once on a later frame.
    virtual void CheckAndFixDependencies(std::function<void(bool available, const std::string& status)> onDone) = 0;
    virtual void SetUserId(const std::string& id) = 0;
    // `params` is a JSON object; members are kept in the order given, values as given.
    virtual void LogEvent(std::string_view name, const nlohmann::ordered_json& params) = 0;
    void LogEvent(std::string_view name) { LogEvent(name, nlohmann::ordered_json::object()); }
    virtual void SetUserProperty(std::string_view name, std::string_view value) = 0;
};

}  // namespace hideout
