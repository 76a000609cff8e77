#pragma once
// LocalRemoteConfig: fetches from remote_config.json in the data directory or, when the data
// directory has none, from the publisher's values shipped with the game (content/
// remote_config.json). The file is a JSON
// object of key -> value; its member "_fetch" chooses the outcome: "success" (default),
// "failure" or "error" (failed, reason error), "throttled" (failed, reason throttled; "_throttleSeconds"
// sets how long, default 3600), "pending" (the task completes, the fetch stays pending) or
// "canceled". "_latencySeconds" sets the fetch time (default 0.3 s). "_neverCallBack",
// "_callBackTwice", "_lateSeconds", "_outOfOrder" and "_failInit" make the service misbehave (see
// CallbackFaults). Neither file = a failed fetch; a file that does not parse (the one served: a
// broken file in the data directory is not passed over) or is past the size and
// nesting limits, a value whose type does not match its default, and a text value longer than
// kMaxStringBytes are logged and the defaults stay.
#include <string>

#include "engine/services/callback_faults.h"
#include "engine/services/remote_config_service.h"

namespace hideout {

class ServiceTimers;

class LocalRemoteConfig final : public RemoteConfigService {
public:
    static constexpr size_t kMaxFileBytes = size_t(1) << 20;
    static constexpr int kMaxDepth = 32;
    static constexpr size_t kMaxKeyBytes = 256;
    static constexpr size_t kMaxStringBytes = 4096;  // of one text value

    // `path`: the data directory's file (empty: none); `shippedPath`: the shipped values (empty:
    // none).
    LocalRemoteConfig(ServiceTimers& timers, std::string path, std::string shippedPath = {});
    void SetDefaults(const nlohmann::ordered_json& defaults) override;
    void FetchAsync(double cacheExpirationSeconds, std::function<void(FetchTaskResult)> onDone) override;
    void ActivateAsync(std::function<void(bool changed)> onDone = {}) override;
    const ConfigInfo& Info() const override { return info_; }
    int64_t GetLong(const std::string& key) const override;
    double GetDouble(const std::string& key) const override;
    std::string GetString(const std::string& key) const override;
    bool HasKey(const std::string& key) const override;
    const std::string& Path() const { return path_; }
    void SetShippedPath(std::string shippedPath) { shippedPath_ = std::move(shippedPath); }
    // The file a fetch now would read: the data directory's when it is there, else the shipped
    // one when that is there, else the data directory's (so the fetch fails for want of it).
    const std::string& Source() const;

private:
    const nlohmann::ordered_json* Find(const std::string& key) const;
    // The file as a JSON object; false when it is missing (`why` empty) or unusable (`why` says).
    bool ReadRoot(const std::string& path, nlohmann::ordered_json& root, std::string* why) const;
    void CompleteFetch(std::function<void(FetchTaskResult)> onDone);

    ServiceTimers& timers_;
    std::string path_;
    std::string shippedPath_;
    std::string fetchedFrom_, activeFrom_;  // the files the fetched and the active values came from
    nlohmann::ordered_json defaults_ = nlohmann::ordered_json::object();
    nlohmann::ordered_json fetched_ = nlohmann::ordered_json::object();
    nlohmann::ordered_json active_ = nlohmann::ordered_json::object();
    bool hasFetched_ = false;
    ConfigInfo info_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    FaultyDelivery delivery_{timers_, alive_};
};

}  // namespace hideout
