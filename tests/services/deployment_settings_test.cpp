/*
 * Checks how deployment settings are read from JSON: a complete text, the shipped file, damaged
 * members, and files that are missing or cut short. Most tests start from one good text, swap a
 * single piece of it and parse the result, so that any change in the outcome comes from that
 * piece. The rule throughout is that bad input costs only the member it touches, which stays
 * empty, while the rest stays usable. Where a report is expected, the running count of logged
 * problems is compared before and after parsing.
 */
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/services/deployment_settings.h"
#include "services_test_util.h"
#include "support/test_world.h"

namespace hideout::test {
namespace {

// The other tests find pieces of this text by exact spelling, quotes included, so a change here
// must be matched in their search strings.
const char* kGood = R"({
  "adServiceKey": "AbCdEfGhIjKlMnOpQrStUvWxYz0123456789-_AbCdEfGhIjKlMnOpQrStUvWxYz0123456789-_AbCdEfGhIj",
  "interstitialAdUnitId": "0123456789abcdef",
  "rewardedAdUnitId": "fedcba9876543210",
  "bannerAdUnitId": "00112233445566ff",
  "attributionThresholdToken": "thr3sh",
  "attributionLevelTokens": {"2": "lvl002", "3": "lvl003", "5": "lvl005", "7": "lvl007",
                             "10": "lvl010", "12": "lvl012", "15": "lvl015", "20": "lvl020"},
  "privacyUrl": "https://example.org/privacy",
  "storePackageId": "org.example.game",
  "analyticsFails": true
})";

TEST(DeploymentSettings, AWellFormedFileSetsEverything) {
    const auto d = DeploymentSettings::Parse(kGood, "deployment.json");
    // The key is a run of 38 characters (26 letters, 10 digits, "-" and "_") used twice, plus 10
    // more letters: 86.
    EXPECT_EQ(d.adServiceKey.size(), 86u);
    EXPECT_TRUE(d.AdsConfigured());
    EXPECT_EQ(d.rewardedAdUnitId, "fedcba9876543210");
    EXPECT_EQ(d.thresholdToken, "thr3sh");
    EXPECT_EQ(d.LevelToken(12), "lvl012");
    // Level 4 is not in the table, and asking for it gives an empty token, not an error.
    EXPECT_EQ(d.LevelToken(4), "");
    EXPECT_EQ(d.StoreUrl(), "market://details?id=org.example.game");
    EXPECT_TRUE(d.analyticsFails);
}

TEST(DeploymentSettings, TheShippedFileIsComplete) {
    const auto d = DeploymentSettings::Load(std::string(HIDEOUT_CONTENT_DIR) + "/deployment.json");
    EXPECT_TRUE(d.fileLoaded);
    EXPECT_TRUE(d.AdsConfigured());
    EXPECT_EQ(d.thresholdToken.size(), 6u);
    EXPECT_FALSE(d.levelTokens.empty());
    for (const auto& [level, token] : d.levelTokens) EXPECT_EQ(token.size(), 6u) << level;
    EXPECT_FALSE(d.privacyUrl.empty());
    EXPECT_FALSE(d.storePackageId.empty());
    // The good text above turns this switch on, but the shipped file must leave it off.
    EXPECT_FALSE(d.analyticsFails);
}

// One damaged member each: it keeps its empty default, the others are read, and a problem is logged.
TEST(DeploymentSettings, AMissingOrMalformedMemberKeepsItsDefaultAndIsReported) {
    struct Case {
        const char* find;
        const char* replace;
        // A pointer to member lets one table name a different field for each case.
        std::string DeploymentSettings::*field;
    };
    // The first case renames the key, so the member is missing. The others keep the key and spoil
    // the value: capital hex digits, a number in place of a string, 15 digits instead of 16, seven
    // characters instead of six, a URL with another scheme, a URL with backquotes, and an empty
    // package id.
    const Case cases[] = {
        {R"("adServiceKey": ")", R"("adServiceKeyX": ")", &DeploymentSettings::adServiceKey},
        {R"("0123456789abcdef")", R"("0123456789ABCDEF")", &DeploymentSettings::interstitialAdUnitId},
        {R"("fedcba9876543210")", R"(1234)", &DeploymentSettings::rewardedAdUnitId},
        {R"("00112233445566ff")", R"("00112233445566f")", &DeploymentSettings::bannerAdUnitId},
        {R"("thr3sh")", R"("thr3sh7")", &DeploymentSettings::thresholdToken},
        {R"("https://example.org/privacy")", "\"javascript:alert(1)\"", &DeploymentSettings::privacyUrl},
        {R"("https://example.org/privacy")", R"("https://example.org/`id`")", &DeploymentSettings::privacyUrl},
        {R"("org.example.game")", R"("")", &DeploymentSettings::storePackageId},
    };
    for (const Case& c : cases) {
        std::string text = kGood;
        const size_t at = text.find(c.find);
        // Stops the test here if the good text no longer holds the piece, since replace would
        // throw on npos.
        ASSERT_NE(at, std::string::npos) << c.find;
        text.replace(at, std::string(c.find).size(), c.replace);
        const int problems = Log::ProblemCount();
        const auto d = DeploymentSettings::Parse(text, "deployment.json");
        EXPECT_EQ(d.*(c.field), "") << c.replace;
        EXPECT_GT(Log::ProblemCount(), problems) << c.replace;
        EXPECT_EQ(d.LevelToken(2), "lvl002") << "other members are still read";
    }
}

TEST(DeploymentSettings, ALevelTokenOfTheWrongFormIsDroppedAlone) {
    std::string text = kGood;
    // The 8 is the length of "lvl007" with its quotes. The new token is also six characters long,
    // so it is refused for its capitals and dash, not for its length.
    text.replace(text.find("\"lvl007\""), 8, "\"LVL-07\"");
    const auto d = DeploymentSettings::Parse(text, "deployment.json");
    EXPECT_EQ(d.LevelToken(7), "");
    EXPECT_EQ(d.LevelToken(10), "lvl010");
}

TEST(DeploymentSettings, AKeyThatIsNoLevelNumberIsIgnoredAndReported) {
    for (const char* key : {"02", "x", "-1", "0", "1.5"}) {
        std::string text = kGood;
        // Only the key of level 3 changes. The text has eight levels, so dropping that entry
        // leaves 7. Read as a number, "02" would fall on level 2 and also leave 7 entries, which
        // is why the problem count is checked as well.
        text.replace(text.find("\"3\""), 3, std::string("\"") + key + "\"");
        const int problems = Log::ProblemCount();
        const auto d = DeploymentSettings::Parse(text, "deployment.json");
        EXPECT_GT(Log::ProblemCount(), problems) << key;
        EXPECT_EQ(d.LevelToken(3), "") << key;
        EXPECT_EQ(d.levelTokens.size(), 7u) << key;
    }
}

TEST(DeploymentSettings, AMissingOrBrokenFileLeavesEverythingUnsetButUsable) {
    TempDir dir;
    const auto missing = DeploymentSettings::Load(dir.File("nope.json"));
    EXPECT_FALSE(missing.fileLoaded);
    EXPECT_FALSE(missing.AdsConfigured());
    // This JSON ends in the middle of a member. Like the missing file, it must leave fileLoaded
    // false and the accessors answering with empty strings.
    WriteText(dir.File("broken.json"), "{ \"adServiceKey\": ");
    const auto broken = DeploymentSettings::Load(dir.File("broken.json"));
    EXPECT_FALSE(broken.fileLoaded);
    EXPECT_EQ(broken.LevelToken(2), "");
    EXPECT_EQ(broken.StoreUrl(), "");
}

}  // namespace
}  // namespace hideout::test
