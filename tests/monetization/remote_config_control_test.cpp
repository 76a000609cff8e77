/*
 * Checks how RemoteConfigControl takes its values from a fetched JSON file, caches them in the
 * preferences and falls back when the fetch or a value is bad. Tests write remote_config.json into
 * the data directory, call Fetch and compare the statics, the threshold and the cache. The file
 * must be written before Fetch, which starts the request and steps the clock until it has ended.
 * The last test follows a fetched interval into the AdManager.
 */
#include "monetization_fixture.h"

namespace hideout::test {
namespace {

class RemoteConfigControlTest : public MonetizationTest {
protected:
    RemoteConfigControl* Fetch() {
        RemoteConfigControl* rc = RemoteConfigControl::Instance();
        // Set before the request starts so that its end cannot be missed. The count lets tests
        // check that the callback runs once, after a failed fetch as well as a good one.
        rc->OnFetchDone = [this] { ++fetchDone; };
        rc->InitializeRemoteConfig();
        StepSeconds(1.0);
        return rc;
    }
    int fetchDone = 0;
};

// The list is taken whole or not at all: one empty, non-numeric or too large part brings back 3,
// 10, 20. Spaces and signs around a number are accepted, so " 4 | +8|-2" gives 4, 8, -2, while a
// comma does not separate.
TEST_F(RemoteConfigControlTest, RateLevelTextParsesOrFallsBack) {
    struct Case {
        const char* text;
        std::vector<int> levels;
    };
    const Case cases[] = {
        {"5|15|30", {5, 15, 30}},     {"5|x|30", {3, 10, 20}}, {"", {3, 10, 20}},      {"7", {7}},
        {" 4 | +8|-2", {4, 8, -2}},   {"5||30", {3, 10, 20}},  {"5|15|", {3, 10, 20}}, {"5,15", {3, 10, 20}},
        {"99999999999", {3, 10, 20}},
    };
    for (const Case& c : cases) {
        RemoteConfigControl::levelRateData = c.text;
        RemoteConfigControl::ParseRateLevelData();
        EXPECT_EQ(RemoteConfigControl::rateLevels, c.levels) << '"' << c.text << '"';
    }
}

TEST_F(RemoteConfigControlTest, ASuccessfulFetchSetsTheValuesAndCachesThem) {
    WriteData("remote_config.json",
              R"({"interstitialAds_Interval": 0, "interstitialAds_MinLevel": 4, "taichi_Threshold": 0.05,
                  "levelRateData": "5|15|30"})");
    RemoteConfigControl* rc = Fetch();
    EXPECT_TRUE(rc->isDataFetched);
    EXPECT_EQ(fetchDone, 1);
    // Zero is a valid interval and must not be mistaken for a missing key.
    EXPECT_EQ(RemoteConfigControl::interstitialInterval, 0);
    EXPECT_EQ(RemoteConfigControl::interstitialMinLevel, 4);
    EXPECT_FLOAT_EQ(rc->revenueThreshold, 0.05f);
    EXPECT_EQ(RemoteConfigControl::rateLevels, (std::vector<int>{5, 15, 30}));
    Preferences& prefs = GamePrefs::Get(W());
    // The default of -1 tells a stored 0 apart from a key that was not written.
    EXPECT_EQ(prefs.GetInt("interstitialAds_Interval", -1), 0);
    EXPECT_EQ(prefs.GetInt("interstitialAds_MinLevel", -1), 4);
    EXPECT_FLOAT_EQ(prefs.GetFloat("taichi_Threshold", -1), 0.05f);
    EXPECT_EQ(prefs.GetString("levelRateData"), "5|15|30");

    // The cache reads back in a later run.
    RemoteConfigControl::ResetStatics();
    // Changed by hand so that the 0.05 expected below has to come from the cache.
    rc->revenueThreshold = 0.01f;
    rc->LoadCachedData();
    EXPECT_EQ(RemoteConfigControl::interstitialMinLevel, 4);
    EXPECT_FLOAT_EQ(rc->revenueThreshold, 0.05f);
    EXPECT_EQ(RemoteConfigControl::rateLevels, (std::vector<int>{5, 15, 30}));
}

TEST_F(RemoteConfigControlTest, KeysThePublisherDidNotSetKeepTheirDefaults) {
    WriteData("remote_config.json", R"({"interstitialAds_MinLevel": 2})");
    RemoteConfigControl* rc = Fetch();
    EXPECT_EQ(RemoteConfigControl::interstitialInterval, 30);
    EXPECT_EQ(RemoteConfigControl::interstitialMinLevel, 2);
    EXPECT_FLOAT_EQ(rc->revenueThreshold, 0.01f);
    // A successful fetch without levelRateData still parses the default text, so the levels are
    // filled. After a failed fetch they stay empty.
    EXPECT_EQ(RemoteConfigControl::rateLevels, (std::vector<int>{3, 10, 20}));
}

// Without a file in the data directory the publisher's values shipped with the game are fetched.
TEST_F(RemoteConfigControlTest, TheShippedValuesAreFetchedWhenTheDataDirectoryHasNone) {
    // The expected values are read from the shipped file itself, so editing that file does not
    // break the test. With exceptions turned off, broken JSON gives a discarded value, which the
    // is_object check catches.
    std::ifstream in(W().ContentPath("remote_config.json"));
    const auto shipped = nlohmann::json::parse(in, nullptr, false);
    ASSERT_TRUE(shipped.is_object()) << "content/remote_config.json is missing or broken";
    RemoteConfigControl* rc = Fetch();
    ASSERT_TRUE(rc->isDataFetched);
    EXPECT_EQ(RemoteConfigControl::interstitialInterval, shipped.at("interstitialAds_Interval").get<int>());
    EXPECT_EQ(RemoteConfigControl::interstitialMinLevel, shipped.at("interstitialAds_MinLevel").get<int>());
    EXPECT_FLOAT_EQ(rc->revenueThreshold, shipped.at("taichi_Threshold").get<float>());
    EXPECT_EQ(RemoteConfigControl::levelRateData, shipped.at("levelRateData").get<std::string>());
    EXPECT_FALSE(RemoteConfigControl::rateLevels.empty()) << "a normal session offers the rating prompt";
}

// Any outcome but success leaves the values in force and no rating levels; the cache is not written.
TEST_F(RemoteConfigControlTest, FailedThrottledPendingOrGarbageFetchesKeepTheValuesInForce) {
    // The first four rows are valid JSON with a different outcome asked for through _fetch, the
    // fifth is broken by its trailing comma, and nullptr stands for no file in either place. The 5
    // must not reach the interval, which stays 30.
    const char* files[] = {
        R"({"_fetch": "failure", "interstitialAds_Interval": 5})",
        R"({"_fetch": "throttled", "interstitialAds_Interval": 5})",
        R"({"_fetch": "pending", "interstitialAds_Interval": 5})",
        R"({"_fetch": "error", "interstitialAds_Interval": 5})",
        R"({"interstitialAds_Interval": 5, )",
        nullptr,
    };
    for (const char* file : files) {
        TearDown();
        SetUp();
        // The fixture object lives through the whole table and SetUp does not touch this count, so
        // it is cleared for each row.
        fetchDone = 0;
        if (file) {
            WriteData("remote_config.json", file);
        } else {
            ServicesOptions nothingShipped;
            nothingShipped.shippedRemoteConfigPath = "";
            Services::Install(W(), nothingShipped);
        }
        RemoteConfigControl* rc = Fetch();
        const std::string what = file ? file : "no file, none shipped";
        EXPECT_FALSE(rc->isDataFetched) << what;
        EXPECT_EQ(fetchDone, 1) << what;
        EXPECT_EQ(RemoteConfigControl::interstitialInterval, 30) << what;
        EXPECT_TRUE(RemoteConfigControl::rateLevels.empty()) << what;
        EXPECT_FALSE(GamePrefs::Get(W()).HasKey("interstitialAds_Interval")) << what;
    }
}

// The file is readable, so the fetch counts as a success; each value of the wrong type is passed
// over by itself.
TEST_F(RemoteConfigControlTest, WrongTypesInTheFileLeaveTheDefaults) {
    WriteData("remote_config.json",
              R"({"interstitialAds_Interval": "often", "taichi_Threshold": [1], "levelRateData": 5})");
    RemoteConfigControl* rc = Fetch();
    EXPECT_TRUE(rc->isDataFetched);
    EXPECT_EQ(RemoteConfigControl::interstitialInterval, 30);
    EXPECT_FLOAT_EQ(rc->revenueThreshold, 0.01f);
    EXPECT_EQ(RemoteConfigControl::levelRateData, "3|10|20");
}

// The start-up chain as the game controller runs it: analytics ready -> remote configuration ->
// the ad manager's next interval uses the fetched value.
TEST_F(RemoteConfigControlTest, FetchedIntervalGovernsTheNextInterstitialInterval) {
    WriteData("remote_config.json", R"({"interstitialAds_Interval": 5})");
    // Subscribed before the controller is added, because a callback added after readiness is not
    // called.
    Analytics::Tracker::AddAnalyticsReady([] { RemoteConfigControl::Instance()->InitializeRemoteConfig(); });
    AdNetworkTuning t;
    t.loadLatencySeconds = 0.3;
    t.adLengthSeconds = 1.0;
    Services::Get(W()).LocalAds()->SetTuning(t);
    Create("Analytics")->AddComponent<Analytics::TrackerController>();
    AdManager* ads = Create("AdManager")->AddComponent<AdManager>();
    StepSeconds(2.0);
    EXPECT_EQ(RemoteConfigControl::interstitialInterval, 5);
    EXPECT_FALSE(ads->doneAdsInterval) << "the start wait used the built-in 30 s";
    StepSeconds(29.0);
    ASSERT_TRUE(ads->doneAdsInterval);
    int closed = 0;
    ads->ShowInterstitialAd([&] { ++closed; });
    // The 1 s advertisement closes about 0.5 s before this step ends. The 4 s below make 4.5 s
    // since the close, still inside the fetched 5 s, and the further 1.2 s make 5.7 s, past it.
    StepSeconds(1.5);
    ASSERT_EQ(closed, 1);
    EXPECT_FALSE(ads->doneAdsInterval);
    StepSeconds(4.0);
    EXPECT_FALSE(ads->doneAdsInterval);
    StepSeconds(1.2);
    EXPECT_TRUE(ads->doneAdsInterval);
}

}  // namespace
}  // namespace hideout::test
