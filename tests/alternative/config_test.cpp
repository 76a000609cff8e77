// The alternative game's tuning values and its model of the level play.
#include <string>

#include "engine/core/log.h"
#include "engine/core/preferences_store.h"
#include "game/alternative/config/game_config.h"
#include "game/alternative/config/game_model.h"
#include "support/test_world.h"

namespace hideout::test {
namespace {

using alt::GameConfig;
using alt::GameModel;
using alt::GameParam;

// Checks how GameConfig turns its stored values into floats and vectors, and how GameModel keeps
// the level in the preferences store under the key "model". The config tests edit paramsMap
// directly and read it back through GetValue and GetV3Value, and a vector read may rewrite the
// entry it reads. The model tests put raw JSON in the store, or change a model, and then load a
// fresh one to see what came back. Log::ProblemCount tells a reported fallback from a quiet one.
TEST(GameConfigTest, VectorTexts) {
    struct Case {
        const char* text;
        bool ok;
        vec3 expected;
    };
    const Case cases[] = {
        {"(1.5, 2, -3)", true, {1.5f, 2.0f, -3.0f}},
        {"(1,2,3)", true, {1, 2, 3}},
        {R"({"x":1,"y":2,"z":3})", true, {1, 2, 3}},
        {"{\"x\": 4,\r\n \"y\": 5,\n \"z\": 6}", true, {4, 5, 6}},
        {R"({"a":1,"b":2,"c":3})", true, {1, 2, 3}},  // the names are not checked
        {"(1, a, 3)", false, {1, 0, 0}},              // stops at the first bad part
        {"(1, 2)", false, {0, 0, 0}},                 // too few parts
        {"1,2,3", false, {0, 0, 0}},                  // parts without their ':'
        {R"({"x":1,"y":2})", false, {0, 0, 0}},
        {"", false, {0, 0, 0}},
        {"(1, 2, nan)", false, {1, 2, 0}},
        {"(1e39, 2, 3)", false, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        // Starting from 9 in each component shows that a failed parse writes its output too: "(1,
        // a, 3)" leaves {1, 0, 0}, the part before the bad one and zeros from there on. The 1e39
        // row fails at its first part because a float ends near 3.4e38.
        vec3 v(9.0f);
        EXPECT_EQ(GameConfig::TryParseVector3(c.text, v), c.ok) << c.text;
        EXPECT_EQ(v, c.expected) << c.text;
    }
}

TEST(GameConfigTest, ValuesReadAsFloatsAndMissingOnesFailWithTheirName) {
    GameConfig config;
    // Counts the defaults of a new config, so adding or dropping one means changing this number as
    // well.
    EXPECT_EQ(config.paramsMap.size(), 13u);
    EXPECT_EQ(config.GetValue(GameParam::RescueReloadDuration), 3.0f) << "stored as an integer";
    EXPECT_EQ(config.GetValue(GameParam::EnemySpeed), 5.0f);
    EXPECT_EQ(config.GetValue(GameParam::CameraMenuZoom), 88.0f);
    // Text is accepted where a float is wanted as long as it parses; otherwise the read throws
    // instead of passing off a zero as a tuning value.
    config.paramsMap[GameParam::Speed] = std::string("2.5");
    EXPECT_EQ(config.GetValue(GameParam::Speed), 2.5f);
    config.paramsMap[GameParam::Speed] = std::string("fast");
    EXPECT_THROW(config.GetValue(GameParam::Speed), alt::InvalidCastError);

    config.paramsMap.erase(GameParam::RescueReloadDuration);
    // Caught by hand because the message matters here: it must be the parameter's name.
    // ADD_FAILURE covers the case where nothing is thrown.
    try {
        config.GetValue(GameParam::RescueReloadDuration);
        ADD_FAILURE() << "a missing parameter must fail";
    } catch (const alt::KeyNotFoundError& e) {
        EXPECT_STREQ(e.what(), "RescueReloadDuration");
    }
    EXPECT_THROW(config.GetV3Value(GameParam::RescueReloadDuration), alt::KeyNotFoundError);
}

TEST(GameConfigTest, AParsedVectorReplacesItsText) {
    GameConfig config;
    config.paramsMap[GameParam::AudibilityRadius] = std::string("(1, 2, 3)");
    EXPECT_EQ(config.GetV3Value(GameParam::AudibilityRadius), vec3(1, 2, 3));
    // Holds only after the read above, which stores the parsed vector in place of the text.
    EXPECT_TRUE(std::holds_alternative<vec3>(config.paramsMap[GameParam::AudibilityRadius]));
    // A value that is not a vector and does not parse as one fails, and stays as it was.
    EXPECT_THROW(config.GetV3Value(GameParam::CoinRadius), alt::InvalidCastError);
    EXPECT_TRUE(std::holds_alternative<float>(config.paramsMap[GameParam::CoinRadius]));
}

class GameModelTest : public TestWorld {
protected:
    Preferences& Store() { return PreferencesStore::Get(W()); }
    GameConfig config;
};

TEST_F(GameModelTest, TheStoredLevelIsReadBackAndABadRecordStartsAtLevelOne) {
    // These three must run before the loop below stores its first record, since Load is expected
    // to find nothing yet.
    EXPECT_EQ(GameModel().Level(), 0);
    EXPECT_EQ(GameModel(config).Level(), 1);
    EXPECT_EQ(GameModel::Load(config)->Level(), 1) << "the first start";
    struct Case {
        const char* stored;
        int level;
        bool reported;
    };
    // An integer that fits is taken as it stands, even 0 or -4, and unknown keys are ignored.
    // Anything else gives level 1 and a report: a string, a fraction, 99999999999 (past the 32-bit
    // limit of 2147483647), a missing key, an array, cut-off JSON or empty text.
    const Case cases[] = {
        {R"({"Level": 3})", 3, false},
        {R"({"Level": 0})", 0, false},  // out of the build list: the load state brings it in
        {R"({"Level": -4})", -4, false},
        {R"({"Level": 3, "Extra": true})", 3, false},
        {R"({"Level": "3"})", 1, true},
        {R"({"Level": 2.5})", 1, true},
        {R"({"Level": 99999999999})", 1, true},
        {R"({})", 1, true},
        {R"([3])", 1, true},
        {"{\"Level\": 3", 1, true},
        {"", 1, true},
    };
    for (const Case& c : cases) {
        Store().SetString("model", c.stored);
        // The count runs on across cases, so each one compares with the value taken just before
        // its own Load.
        const int problems = Log::ProblemCount();
        auto model = GameModel::Load(config);
        EXPECT_EQ(model->Level(), c.level) << c.stored;
        EXPECT_EQ(Log::ProblemCount() > problems, c.reported) << c.stored;
        EXPECT_FALSE(model->isTimeOut);
    }
}

TEST_F(GameModelTest, ALevelChangeIsStoredOnDiskAndRemoveDeletesIt) {
    auto model = GameModel::Load(config);
    int changes = 0;
    model->changed = [&] { ++changes; };
    model->SetLevel(4);
    model->SetChanged();
    // One notification for the pair of calls above, not one for each.
    EXPECT_EQ(changes, 1);
    // Written through to prefs.json, so it survives a restart.
    Preferences fromDisk(W().DataPath("prefs.json"));
    // A second Preferences object reads the file itself, so this can't pass on the world's
    // in-memory copy. The text is compared exactly: one key and no spaces.
    EXPECT_EQ(fromDisk.GetString("model"), R"({"Level":4})");
    EXPECT_EQ(GameModel::Load(config)->Level(), 4);
    model->Remove();
    EXPECT_FALSE(Store().HasKey("model"));
    EXPECT_FALSE(Preferences(W().DataPath("prefs.json")).HasKey("model"));
    // With the record gone, loading behaves like the first start again, not like a bad record.
    EXPECT_EQ(GameModel::Load(config)->Level(), 1);
}

}  // namespace
}  // namespace hideout::test
