#pragma once
// RemoteConfigControl: the values the publisher can change without an update (interstitial
// interval and minimum level, the revenue threshold, the levels that offer the rating prompt).
// Registers the built-in values as defaults, fetches once per run after analytics is ready, reads
// the values into the fields below and caches them in the stored preferences.
#include <functional>
#include <string>
#include <vector>

#include "engine/services/remote_config_service.h"
#include "game/util/scene_singleton.h"

namespace hideout {

class RemoteConfigControl final : public SceneSingleton<RemoteConfigControl> {
public:
    static constexpr int kDefaultInterval = 30;
    static constexpr int kDefaultMinLevel = 1;
    static constexpr float kDefaultThreshold = 0.01f;
    static constexpr const char* kDefaultLevelRateData = "3|10|20";

    std::function<void()> OnFetchDone;  // after every handled fetch attempt
    bool isDataFetched = false;
    static int interstitialInterval;             // [s real time] between two full-screen advertisements
    static int interstitialMinLevel;             // no interstitial around levels below it
    static std::string levelRateData;            // rate levels as text, "3|10|20"
    float revenueThreshold = kDefaultThreshold;  // [US dollars] revenue of one threshold event
    static std::vector<int> rateLevels;          // parsed; empty until remote values were read

    // Registers the defaults and fetches. Called once, when analytics is ready.
    void InitializeRemoteConfig();
    void FetchDataAsync();
    void FetchComplete(FetchTaskResult result);
    // Reads the four values from the service, parses the rate levels, caches them.
    void ReflectProperties();
    // levelRateData -> rateLevels; a part that is not a number gives 3, 10, 20.
    static void ParseRateLevelData();
    void SaveData();
    void LoadCachedData();

    // Puts the static values back to their built-in defaults (a new world in tests).
    static void ResetStatics();

    // [s real time] a fetch still unanswered this long is reported once in the log (no retry).
    static constexpr double kFetchQuietWarnSeconds = 15.0;
    void Update() override;

private:
    double fetchSince_ = -1.0;  // real time of the unanswered fetch, -1: none
};

}  // namespace hideout
