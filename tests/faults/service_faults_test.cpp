// The whole game, played by the bot through its screens, while an outside service misbehaves:
// no screen may wait forever, every play ends and the next one starts.
#include <cstdio>
#include <fstream>

#include "engine/core/log.h"
#include "engine/core/trace.h"
#include "game/bot/game_hooks.h"
#include "game/layout/game_layout.h"
#include "game/monetization/ad_manager.h"
#include "game/monetization/remote_config_control.h"
#include "game/profile/user_data.h"
#include "support/test_world.h"

namespace hideout::test {
namespace {

struct Faulty {
    const char* file;  // in the data directory
    const char* text;
};

struct RunResult {
    int playsStarted = 0;
    int outcomes = 0;
    int continues = 0;
    int adEvents = 0;
};

RunResult PlayWith(const std::vector<Faulty>& files, double seconds) {
    Trace::KeepInMemory(true);
    Trace::ClearMemory();
    TempDir data;
    for (const Faulty& f : files) std::ofstream(data.File(f.file)) << f.text;
    UserData::Unload();
    AdManager::ResetStatics();
    RemoteConfigControl::ResetStatics();
    RunResult r;
    {
        WorldSettings settings;
        settings.seed = 5;
        settings.virtualClock = true;
        settings.dataDir = data.Path();
        World world(settings);
        BuildGameScene(world, GameLayoutOptions{});
        HookOptions options;
        options.autoplay = true;
        InstallGameHooks(world, options);
        // Until two plays have ended and the player went on, or `seconds` at most: how long a
        // play lasts is the levels' and the bot's business, not what this test is about.
        for (double t = 0.0; t < seconds; t += 5.0) {
            world.StepSeconds(5.0, 1.0 / 30.0);
            r = RunResult{};
            for (const std::string& line : Trace::Lines()) {
                const auto j = nlohmann::json::parse(line);
                const std::string e = j.value("event", "");
                if (e == "play_started") ++r.playsStarted;
                if (e == "outcome") ++r.outcomes;
                if (e == "continue") ++r.continues;
                if (e == "ad") ++r.adEvents;
            }
            if (r.outcomes >= 2 && r.continues >= 1) break;
        }
    }
    UserData::Unload();
    Trace::KeepInMemory(false);
    Trace::ClearMemory();
    return r;
}

// Interstitials after every play, so the advertisement paths run in a short game.
const Faulty kEveryAd{"remote_config.json", R"({"interstitialAds_Interval": 0})"};

TEST(ServiceFaults, TheGameGoesOnWhateverAServiceDoes) {
    struct Case {
        const char* what;
        std::vector<Faulty> files;
    };
    const Case cases[] = {
        {"ads never answer", {{"ad_network.json", R"({"neverCallBack": true})"}, kEveryAd}},
        {"ads answer twice", {{"ad_network.json", R"({"callBackTwice": true})"}, kEveryAd}},
        {"ads answer late", {{"ad_network.json", R"({"lateSeconds": 8})"}, kEveryAd}},
        {"ads out of order", {{"ad_network.json", R"({"outOfOrder": true})"}, kEveryAd}},
        {"remote config never answers",
         {{"remote_config.json", R"({"_neverCallBack": true, "interstitialAds_Interval": 0})"}}},
        {"remote config answers twice",
         {{"remote_config.json", R"({"_callBackTwice": true, "interstitialAds_Interval": 0})"}}},
        {"analytics answers late and out of order", {{"analytics.json", R"({"lateSeconds": 5, "outOfOrder": true})"}}},
        {"offline from the first start",
         {{"ad_network.json", R"({"failInit": true})"},
          {"analytics.json", R"({"failInit": true})"},
          {"remote_config.json", R"({"_failInit": true})"}}},
    };
    for (const Case& c : cases) {
        const RunResult r = PlayWith(c.files, 240.0);
        std::printf("%s: %d plays, %d outcomes, %d continues, %d ad events\n", c.what, r.playsStarted, r.outcomes,
                    r.continues, r.adEvents);
        EXPECT_GE(r.outcomes, 2) << c.what << ": plays must keep ending";
        EXPECT_GE(r.playsStarted, r.outcomes) << c.what;
        EXPECT_GE(r.continues, 1) << c.what << ": a screen after an outcome must let the player go on";
    }
}

}  // namespace
}  // namespace hideout::test
