// A level's seekerHearing: checked by the loader and handed to the computer seeker in hide mode
// only (the user's seeker does not listen).
#include <fstream>
#include <sstream>

#include "flow/flow_fixture.h"
#include "game/flow/level_template_loader.h"

namespace hideout::test {
namespace {

nlohmann::json ShippedLevel(const char* name) {
    std::ifstream in(std::string(HIDEOUT_CONTENT_DIR) + "/levels/" + name);
    std::stringstream text;
    text << in.rdbuf();
    // Parsing does not throw: a missing or malformed file gives a discarded value, which the
    // caller's is_object check catches.
    return nlohmann::json::parse(text.str(), nullptr, false);
}

TEST(SeekerHearing, TheLoaderTakesItInRangeAndNamesTheFieldOtherwise) {
    nlohmann::json doc = ShippedLevel("level_02.json");
    ASSERT_TRUE(doc.is_object());
    // The shipped level may set the field itself, so it is removed to test the default.
    doc.erase("seekerHearing");
    LevelLoadResult none = LevelTemplateLoader::FromJson(doc, "l.json", true);
    ASSERT_TRUE(none.Ok());
    EXPECT_EQ(none.level->seekerHearing, 0.0f) << "absent: the seeker keeps its own";
    doc["seekerHearing"] = 6.5;
    LevelLoadResult set = LevelTemplateLoader::FromJson(doc, "l.json", true);
    ASSERT_TRUE(set.Ok());
    EXPECT_FLOAT_EQ(set.level->seekerHearing, 6.5f);
    EXPECT_TRUE(set.warnings.empty()) << "a known field";
    // One value below the range, one above it and one of the wrong type. Only this field changes
    // between loads, so the first error has to name it.
    for (const nlohmann::json& bad : {nlohmann::json(0.5), nlohmann::json(25), nlohmann::json("far")}) {
        doc["seekerHearing"] = bad;
        LevelLoadResult r = LevelTemplateLoader::FromJson(doc, "l.json", true);
        EXPECT_FALSE(r.Ok()) << bad.dump();
        ASSERT_FALSE(r.errors.empty());
        EXPECT_NE(r.errors[0].find("seekerHearing"), std::string::npos) << r.errors[0];
    }
}

class SeekerHearingPlay : public FlowFixture {};

TEST_F(SeekerHearingPlay, TheComputerSeekerHearsAsFarAsTheLevelSays) {
    const float hearing = Flow().levelInstance->Data().seekerHearing;
    ASSERT_GT(hearing, 0.0f) << "the first level sets its seeker's hearing";
    // Both distances are read before the play starts, since hide mode overwrites the seeker's.
    // They must differ, or the checks below could not tell which one is in use.
    const float own = TheSeeker().hearDistance;
    ASSERT_NE(own, hearing);
    StartPlay(GameMode::Hide);
    EXPECT_FLOAT_EQ(TheSeeker().hearDistance, hearing);

    // The level is loaded again to get a seeker that the hide play has not changed. Here the
    // level's hearing must not be handed over.
    Flow().OnGameEnd();
    Flow().isReplay = true;
    Flow().ClearLevel();
    Flow().LoadLevel();
    StepFrames(1);
    StartPlay(GameMode::Seek);
    EXPECT_FLOAT_EQ(TheSeeker().hearDistance, own) << "a fresh seeker, steered by the user";
}

}  // namespace
}  // namespace hideout::test
