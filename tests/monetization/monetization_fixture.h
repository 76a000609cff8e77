#pragma once
// A headless game world with the services, the analytics tracker and (on request) the ad
// manager, a fresh profile and the monetization statics put back to their defaults.
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/services/local_ad_network.h"
#include "engine/services/services.h"
#include "game/monetization/ad_manager.h"
#include "game/monetization/remote_config_control.h"
#include "game/monetization/tracker.h"
#include "game/profile/game_prefs.h"
#include "game/profile/user_data.h"
#include "support/test_world.h"

namespace hideout::test {

class MonetizationTest : public TestWorld {
protected:
    void SetUp() override {
        // Every run of a table case starts from an empty data directory.
        for (auto& entry : std::filesystem::directory_iterator(dataDir_.Path())) std::filesystem::remove_all(entry);
        TestWorld::SetUp();
        ResetGameStatics();
    }
    void TearDown() override {
        TestWorld::TearDown();
        ResetGameStatics();
    }
    static void ResetGameStatics() {
        UserData::Unload();
        AdManager::ResetStatics();
        RemoteConfigControl::ResetStatics();
        Analytics::Tracker::ClearAnalyticsReady();
    }

    // Analytics tracker, ready after its short dependency check.
    void StartTracker() {
        Create("Analytics")->AddComponent<Analytics::TrackerController>();
        StepSeconds(0.6);
        ASSERT_TRUE(Analytics::Tracker::IsReady());
    }
    // The ad manager with the given network tuning; steps until it has loaded both formats.
    AdManager* StartAds(const AdNetworkTuning& tuning) {
        Services::Get(W()).LocalAds()->SetTuning(tuning);
        auto* m = Create("AdManager")->AddComponent<AdManager>();
        StepSeconds(tuning.initLatencySeconds + tuning.loadLatencySeconds + 0.2);
        return m;
    }
    LocalAdNetwork& Net() { return *Services::Get(W()).LocalAds(); }

    std::vector<nlohmann::ordered_json> Lines(const char* file) const {
        std::vector<nlohmann::ordered_json> out;
        std::ifstream in(dataDir_.File(file));
        std::string line;
        while (std::getline(in, line))
            if (!line.empty()) out.push_back(nlohmann::ordered_json::parse(line));
        return out;
    }
    std::vector<nlohmann::ordered_json> Events(const std::string& name) const {
        std::vector<nlohmann::ordered_json> out;
        for (auto& l : Lines("analytics.jsonl"))
            if (l["kind"] == "event" && l["name"] == name) out.push_back(l);
        return out;
    }
    std::vector<std::string> EventNames() const {
        std::vector<std::string> out;
        for (auto& l : Lines("analytics.jsonl"))
            if (l["kind"] == "event") out.push_back(l["name"]);
        return out;
    }
    static std::vector<std::string> Keys(const nlohmann::ordered_json& o) {
        std::vector<std::string> k;
        for (auto it = o.begin(); it != o.end(); ++it) k.push_back(it.key());
        return k;
    }
    void WriteData(const char* name, const std::string& text) { std::ofstream(dataDir_.File(name)) << text; }
};

}  // namespace hideout::test
