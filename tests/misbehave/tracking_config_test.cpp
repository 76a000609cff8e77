// The game against analytics and attribution records that cannot be written, analytics that never
// starts, and remote configuration that fails, is throttled, stays pending or reads garbage. Each
// row sets the services up through their files, plays a level to a win, spins and goes on, and
// checks that the player lost nothing, the flow used the values in force, and the log says why.
#include <climits>

#include "misbehave/misbehave_fixture.h"

namespace hideout::test {
namespace {

#define AD_BASE "{\"adLengthSeconds\": 2, \"rewardSeconds\": 1.5, \"loadLatencySeconds\": 0.5}"

class ServicesMisbehave : public MisbehaveGame {
protected:
    // From the start screen: a win, a spin for a rewarded advertisement, then next. Returns what
    // the spin paid.
    int WinSpinAndNext(bool expectRatingPrompt) {
        PlayToWin();
        if (HasFatalFailure()) return 0;
        const int coins = Coins(), level = Profile().level, loads = TraceCount("level_loaded");
        EXPECT_TRUE(Tap("WinSpin"));
        Wait(3.0);
        const int paid = Coins() - coins;
        EXPECT_TRUE(Tap("WinNext"));
        Wait(1.0);
        EXPECT_EQ(RateOpen(), expectRatingPrompt);
        if (RateOpen()) {
            Wait(0.6);
            EXPECT_TRUE(Tap("RateSubmit"));
        }
        EXPECT_TRUE(StepUntil([&] { return OnStartScreen(); }, 20.0)) << "the way on never came";
        Wait(2.0);
        EXPECT_EQ(TraceCount("level_loaded") - loads, 1) << "the continuation runs exactly once";
        EXPECT_EQ(Profile().level, level + 1);
        // What the player owns is on disk as well.
        auto stored = StoredProfile();
        EXPECT_NE(stored, nullptr);
        if (stored) {
            EXPECT_EQ(stored->coin, Profile().coin);
            EXPECT_EQ(stored->level, Profile().level);
            EXPECT_EQ(stored->unlockCharacterIds, Profile().unlockCharacterIds);
        }
        return paid;
    }
    static int Occurrences(const std::string& text, const std::string& needle) {
        int n = 0;
        for (size_t at = text.find(needle); at != std::string::npos; at = text.find(needle, at + 1)) ++n;
        return n;
    }
};

// --- Analytics and attribution -----------------------------------------------------------------

struct TrackingCase {
    const char* name;
    std::function<void(const TempDir&)> setUp;  // before the game starts
    bool analyticsFails;                        // the deployment marks analytics as failing
    const char* logged;                         // what the log must say, once (nullptr: nothing wrong)
    int spinEvents;                             // "ad_status" spin successes recorded for two spins
    bool remoteFetched;                         // remote configuration was read (it waits for analytics)
};

TEST_F(ServicesMisbehave, UnwritableRecordsAndAnalyticsThatMisbehavesCostThePlayerNothing) {
    namespace fs = std::filesystem;
    auto analyticsJson = [](const char* text) {
        return [text](const TempDir& d) { std::ofstream(d.File("analytics.json")) << text; };
    };
    const TrackingCase cases[] = {
        {"analytics.jsonl cannot be opened", [](const TempDir& d) { fs::create_directory(d.File("analytics.jsonl")); },
         false, "analytics.jsonl: cannot open for appending", 0, true},
        {"analytics.jsonl on a full disk",
         [](const TempDir& d) { fs::create_symlink("/dev/full", d.File("analytics.jsonl")); }, false,
         "analytics.jsonl: write failed", 0, true},
        {"attribution.jsonl on a full disk",
         [](const TempDir& d) { fs::create_symlink("/dev/full", d.File("attribution.jsonl")); }, false,
         "attribution.jsonl: write failed", 2, true},
        {"deployment: analytics fails", [](const TempDir&) {}, true, "UnavailableOther", 0, false},
        {"analytics failInit", analyticsJson(R"({"failInit": true})"), false,
         "analytics: could not resolve all dependencies", 0, false},
        // The readiness check is never answered: no error from the service, the events are dropped.
        {"analytics neverCallBack", analyticsJson(R"({"neverCallBack": true})"), false,
         "analytics: the service is not answering; events are dropped", 0, false},
        // Ready twice: one remote configuration fetch all the same; every record lands twice.
        {"analytics callBackTwice", analyticsJson(R"({"callBackTwice": true})"), false, nullptr, 4, true},
        {"analytics lateSeconds", analyticsJson(R"({"lateSeconds": 4})"), false, nullptr, 2, true},
        {"analytics outOfOrder", analyticsJson(R"({"outOfOrder": true})"), false, nullptr, 2, true},
    };
    for (const TrackingCase& c : cases) {
        SCOPED_TRACE(c.name);
        Fresh();
        WriteData("ad_network.json", AD_BASE);
        WriteData("remote_config.json", R"({"levelRateData": "99"})");
        c.setUp(dataDir_);
        if (c.analyticsFails) {
            std::ifstream in(W().ContentPath("deployment.json"));
            nlohmann::ordered_json d = nlohmann::ordered_json::parse(in);
            d["analyticsFails"] = true;
            WriteData("deployment.json", d.dump());
            ServicesOptions o;
            o.deploymentPath = dataDir_.File("deployment.json");
            Services::Install(W(), o);
        }
        Boot();
        if (HasFatalFailure()) continue;
        const int paid = WinSpinAndNext(false);
        EXPECT_GT(paid, 0) << "the spin still pays";
        const int paidAgain = WinSpinAndNext(false);
        EXPECT_GT(paidAgain, 0);
        Wait(3.0);  // records held back by the service
        const std::string log = LogText();
        if (c.logged) {
            EXPECT_EQ(Occurrences(log, c.logged), 1) << "reported once, not per record: " << c.logged;
        }
        EXPECT_EQ(AdStatus("spin", "_succeed"), c.spinEvents);
        EXPECT_EQ(Occurrences(log, "Fetching data..."), c.remoteFetched ? 1 : 0);
        EXPECT_EQ(RemoteConfigControl::Instance()->isDataFetched, c.remoteFetched);
        if (!c.remoteFetched) {
            // No analytics, no remote configuration fetch: the built-in values stay in force.
            EXPECT_TRUE(RemoteConfigControl::rateLevels.empty());
        }
    }
}

// --- Remote configuration ------------------------------------------------------------------------

struct ConfigCase {
    const char* name;
    const char* file;  // remote_config.json, nullptr: none
    bool fetched;      // the values were read
    int minLevel;      // interstitialMinLevel in force
    std::vector<int> rateLevels;
    bool ratingPromptOnLevel3;
    const char* logged;
    double settle = 0;                                     // [s] after the loading screen, before the first level play
    int interval = RemoteConfigControl::kDefaultInterval;  // interstitialInterval in force
};

// Values a publisher might send; the failing fetches carry them too, to show they are not used.
#define PUBLISHED "\"interstitialAds_MinLevel\": 10, \"levelRateData\": \"3\", \"taichi_Threshold\": 0.5"

TEST_F(ServicesMisbehave, RemoteConfigurationThatFailsLeavesTheValuesInForce) {
    const ConfigCase cases[] = {
        {"success", "{" PUBLISHED "}", true, 10, {3}, true, "Remote data loaded and ready"},
        {"failure", "{\"_fetch\": \"failure\", " PUBLISHED "}", false, 1, {}, false, "Fetch failed for unknown reason"},
        {"throttled", "{\"_fetch\": \"throttled\", " PUBLISHED "}", false, 1, {}, false, "Fetch throttled until"},
        {"pending",
         "{\"_fetch\": \"pending\", " PUBLISHED "}",
         false,
         1,
         {},
         false,
         "Latest Fetch call still pending."},
        {"canceled", "{\"_fetch\": \"canceled\", " PUBLISHED "}", false, 1, {}, false, "Fetch canceled."},
        // No file in the data directory: the values shipped with the game.
        {"no file", nullptr, true, 3, {5, 15, 30}, false, "Remote data loaded and ready"},
        {"torn file", "{" PUBLISHED ", \"interstit", false, 1, {}, false, "remote_config.json: not a JSON object"},
        {"binary garbage", "\xff\xfe\x01\x02garbage", false, 1, {}, false, "remote_config.json: not a JSON object"},
        {"a list", "[10, \"3\"]", false, 1, {}, false, "remote_config.json: not a JSON object"},
        // Wrong types are dropped one by one: the fetch succeeds with the registered defaults,
        // so the built-in rate levels come into force.
        {"wrong types",
         R"({"interstitialAds_MinLevel": "ten", "levelRateData": 3, "taichi_Threshold": [1]})",
         true,
         1,
         {3, 10, 20},
         true,
         "has the wrong type"},
        // Numbers beyond any integer: the nearest end of the range, never a wrapped value (no
        // interstitial ever, rather than one after every level).
        {"huge numbers",
         R"({"interstitialAds_Interval": 1e300, "interstitialAds_MinLevel": 18446744073709551615})",
         true,
         INT_MAX,
         {3, 10, 20},
         true,
         "is outside the 64-bit range",
         0,
         INT_MAX},
        // The service's own misbehaviour switches.
        {"neverCallBack",
         "{\"_neverCallBack\": true, " PUBLISHED "}",
         false,
         1,
         {},
         false,
         "no answer to the fetch",
         16},
        {"callBackTwice",
         "{\"_callBackTwice\": true, " PUBLISHED "}",
         true,
         10,
         {3},
         true,
         "Remote data loaded and ready"},
        {"lateSeconds", "{\"_lateSeconds\": 8, " PUBLISHED "}", true, 10, {3}, true, "Remote data loaded and ready", 9},
        {"outOfOrder",
         "{\"_outOfOrder\": true, " PUBLISHED "}",
         true,
         10,
         {3},
         true,
         "Remote data loaded and ready",
         2},
        {"failInit", "{\"_failInit\": true, " PUBLISHED "}", false, 1, {}, false, "did not start", 1},
    };
    for (const ConfigCase& c : cases) {
        SCOPED_TRACE(c.name);
        Fresh();
        WriteData("ad_network.json", AD_BASE);
        if (c.file) WriteData("remote_config.json", c.file);
        Boot();
        if (HasFatalFailure()) continue;
        Wait(c.settle);
        RemoteConfigControl* rc = RemoteConfigControl::Instance();
        ASSERT_NE(rc, nullptr);
        EXPECT_EQ(rc->isDataFetched, c.fetched);
        EXPECT_EQ(RemoteConfigControl::interstitialMinLevel, c.minLevel);
        EXPECT_EQ(RemoteConfigControl::interstitialInterval, c.interval);
        EXPECT_EQ(RemoteConfigControl::rateLevels, c.rateLevels);
        EXPECT_TRUE(Logged(c.logged)) << c.logged;
        // The cache is only written by a fetch that succeeded.
        EXPECT_EQ(GamePrefs::Get(W()).HasKey("levelRateData"), c.fetched);
        WinSpinAndNext(c.ratingPromptOnLevel3);
    }
}

// The flow follows the values in force: a fetched minimum level holds interstitials back below
// it; when the fetch fails the built-in minimum (level 1) applies.
TEST_F(ServicesMisbehave, InterstitialsFollowTheMinimumLevelInForce) {
    struct Row {
        const char* name;
        const char* file;
        int shownLeavingLevel2, shownLeavingLevel3;
    };
    const Row rows[] = {
        {"fetched minimum level 3",
         R"({"interstitialAds_Interval": 0, "interstitialAds_MinLevel": 3, "levelRateData": "99"})", 0, 1},
        {"failed fetch", R"({"_fetch": "failure", "interstitialAds_Interval": 0, "interstitialAds_MinLevel": 3})", 1,
         1},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        Fresh();
        WriteData("ad_network.json", AD_BASE);
        WriteData("remote_config.json", r.file);
        Boot(2);
        if (HasFatalFailure()) return;
        Wait(RemoteConfigControl::kDefaultInterval + 1.0);  // the ad manager's start delay
        for (int shown : {r.shownLeavingLevel2, r.shownLeavingLevel3}) {
            PlayToWin();
            if (HasFatalFailure()) return;
            const int ads = fullScreenAds_, level = Profile().level;
            ASSERT_TRUE(Tap("WinNext"));
            ASSERT_TRUE(StepUntil([&] { return OnStartScreen(); }, 20.0));
            Wait(RemoteConfigControl::kDefaultInterval + 1.0);  // the built-in interval, when nothing was fetched
            EXPECT_EQ(fullScreenAds_ - ads, shown) << "leaving level " << level;
        }
    }
}

}  // namespace
}  // namespace hideout::test
