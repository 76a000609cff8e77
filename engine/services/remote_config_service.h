#pragma once
// RemoteConfigService: publisher-controlled values. Register defaults, fetch (asynchronously),
// activate the fetched values, read the last fetch's information and typed values by key.
#include <cstdint>
#include <functional>
#include <string>

#include <nlohmann/json.hpp>

namespace hideout {

// How the fetch task itself ended.
enum class FetchTaskResult { Completed, Faulted, Canceled };
enum class LastFetchStatus { NoFetchYet, Success, Failure, Pending };
enum class FetchFailureReason { None, Throttled, Error };

struct ConfigInfo {
    LastFetchStatus lastFetchStatus = LastFetchStatus::NoFetchYet;
    FetchFailureReason lastFetchFailureReason = FetchFailureReason::None;
    std::string throttledEndTime;  // UTC date-time text, when throttled
    std::string fetchTime;         // UTC date-time text of the last successful fetch
};

class RemoteConfigService {
public:
    virtual ~RemoteConfigService() = default;
    // A JSON object of key -> number, boolean or string. The types also decide how fetched values
    // of these keys are accepted.
    virtual void SetDefaults(const nlohmann::ordered_json& defaults) = 0;
    // `onDone` runs on a later frame. A cache expiration of 0 always fetches fresh values.
    virtual void FetchAsync(double cacheExpirationSeconds, std::function<void(FetchTaskResult)> onDone) = 0;
    // Makes the fetched values the active ones (at once); `onDone(changed)` runs on a later frame.
    virtual void ActivateAsync(std::function<void(bool changed)> onDone = {}) = 0;
    virtual const ConfigInfo& Info() const = 0;
    // Active value, else the default, else 0 / 0.0 / "".
    virtual int64_t GetLong(const std::string& key) const = 0;
    virtual double GetDouble(const std::string& key) const = 0;
    virtual std::string GetString(const std::string& key) const = 0;
    virtual bool HasKey(const std::string& key) const = 0;
};

}  // namespace hideout
