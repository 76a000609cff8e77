/*
 * Checks the JSON-lines files that analytics and attribution calls leave in the data directory,
 * and the dependency check whose outcome the deployment file can change. The record tests read the
 * files back right after the calls, with the world still open and no frame stepped, so a line has
 * to be on disk when its call returns. The readiness tests build their own worlds in order to
 * install services with a chosen deployment file.
 */
#include <gtest/gtest.h>

#include "engine/services/services.h"
#include "services_test_util.h"
#include "support/test_world.h"

namespace hideout::test {
namespace {

class RecordsTest : public TestWorld {};

TEST_F(RecordsTest, AnalyticsLinesKeepFieldAndParameterOrderAndValuesAsSent) {
    auto& a = Services::Get(W()).Analytics();
    // Moves the clock off zero, so that the "t" checked below shows world time and not a default.
    StepSeconds(1.0);
    // The ordered type keeps insertion order; the plain json type would sort the keys to alpha,
    // mid, zeta and hide a change of order.
    nlohmann::ordered_json p = nlohmann::ordered_json::object();
    p["zeta"] = "z";
    p["alpha"] = 3;
    p["mid"] = 0.25;
    a.LogEvent("level_status_day0", p);
    a.LogEvent("fs_force_ad_3");
    a.SetUserProperty("unlock_level", "7");
    const auto lines = ReadJsonLines(dataDir_.File("analytics.jsonl"));
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(Keys(lines[0]), (std::vector<std::string>{"t", "kind", "name", "params"}));
    EXPECT_NEAR(lines[0]["t"].get<double>(), 1.0, 0.02);
    EXPECT_EQ(lines[0]["kind"], "event");
    EXPECT_EQ(Keys(lines[0]["params"]), (std::vector<std::string>{"zeta", "alpha", "mid"}));
    // The 3 must come back as an integer, not as 3.0.
    EXPECT_TRUE(lines[0]["params"]["alpha"].is_number_integer());
    EXPECT_DOUBLE_EQ(lines[0]["params"]["mid"].get<double>(), 0.25);
    // An event sent without parameters still carries "params", as an empty object.
    EXPECT_TRUE(lines[1]["params"].is_object() && lines[1]["params"].empty());
    EXPECT_EQ(Keys(lines[2]), (std::vector<std::string>{"t", "kind", "name", "value"}));
    EXPECT_EQ(lines[2]["kind"], "user_property");
    EXPECT_EQ(lines[2]["value"], "7");
}

TEST_F(RecordsTest, TheDependencyCheckSucceedsAfterAShortDelay) {
    auto& a = Services::Get(W()).Analytics();
    // -1 means the callback has not run, 0 that it reported failure and 1 success. It must come
    // between 0.4 s and 0.4 + 0.2 = 0.6 s.
    int result = -1;
    a.CheckAndFixDependencies([&](bool ok, const std::string&) { result = ok; });
    StepSeconds(0.4);
    EXPECT_EQ(result, -1);
    StepSeconds(0.2);
    EXPECT_EQ(result, 1);
}

TEST(AnalyticsReadiness, FailsWhenTheDeploymentSaysSo) {
    TempDir dir;
    WriteText(dir.File("deployment.json"), R"({"analyticsFails": true})");
    WorldSettings ws;
    ws.dataDir = dir.Path();
    World world(ws);
    ServicesOptions o;
    o.deploymentPath = dir.File("deployment.json");
    auto& s = Services::Install(world, o);
    int result = -1;
    s.Analytics().CheckAndFixDependencies([&](bool ok, const std::string&) { result = ok; });
    world.StepSeconds(1.0);
    // 0 and not -1: the callback did run, and it carried the failure set in the file.
    EXPECT_EQ(result, 0);
    EXPECT_FALSE(s.Deployment().AdsConfigured()) << "members missing from the file stay empty";
}

TEST(AnalyticsReadiness, OptionsGivenAfterTheServicesWereFirstUsedStillApply) {
    TempDir dir;
    WriteText(dir.File("deployment.json"), R"({"analyticsFails": true, "storePackageId": "org.example.other"})");
    WorldSettings ws;
    ws.dataDir = dir.Path();
    World world(ws);
    // This first use creates the services before any options are given, which is the situation
    // under test.
    EXPECT_TRUE(Services::Get(world).Deployment().AdsConfigured()) << "first use: the shipped file";
    ServicesOptions o;
    o.deploymentPath = dir.File("deployment.json");
    auto& s = Services::Install(world, o);
    // Installing on a world that already has services sets up the same object again, so references
    // taken earlier stay valid.
    EXPECT_EQ(&s, &Services::Get(world));
    EXPECT_EQ(s.Deployment().storePackageId, "org.example.other");
    int result = -1;
    s.Analytics().CheckAndFixDependencies([&](bool ok, const std::string&) { result = ok; });
    world.StepSeconds(1.0);
    EXPECT_EQ(result, 0);
}

TEST_F(RecordsTest, AttributionLinesHoldTheirFieldsInOrder) {
    auto& at = Services::Get(W()).Attribution();
    // Four calls give three lines. Revenue and currency are written when they are passed: this
    // line has three keys, while the next, with 0.012 and "USD", has five.
    at.TrackEvent("abc123");
    at.TrackEvent("thr3sh", 0.012, "USD");
    at.TrackEvent("");  // no token: not recorded
    // The members are filled by position, in the order the line is expected to list them after
    // "kind": source, revenue, currency, network, unit, placement.
    at.TrackAdRevenue({"applovin_max_sdk", 0.004, "USD", "LocalNetwork", "0123456789abcdef", "spin"});
    const auto lines = ReadJsonLines(dataDir_.File("attribution.jsonl"));
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(Keys(lines[0]), (std::vector<std::string>{"t", "kind", "token"}));
    EXPECT_EQ(Keys(lines[1]), (std::vector<std::string>{"t", "kind", "token", "revenue", "currency"}));
    EXPECT_DOUBLE_EQ(lines[1]["revenue"].get<double>(), 0.012);
    EXPECT_EQ(Keys(lines[2]),
              (std::vector<std::string>{"t", "kind", "source", "revenue", "currency", "network", "unit", "placement"}));
    EXPECT_EQ(lines[2]["kind"], "ad_revenue");
    EXPECT_EQ(lines[2]["placement"], "spin");
}

}  // namespace
}  // namespace hideout::test
