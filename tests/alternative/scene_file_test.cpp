// The alternative game's scene files: validation messages, and the shipped scenes themselves.
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/navigation/navigation_system.h"
#include "game/alternative/level/level_scene_builder.h"
#include "game/alternative/level/scene_file.h"
#include "support/test_world.h"

namespace hideout::test {
namespace {

using alt::SceneFile;

// A level that passes: one floor and seven units on it.
nlohmann::json GoodLevel() {
    // The units sit at x = -3 to 3 on z = 0, all inside the floor's -5..5, so the document passes
    // as it stands. A case then changes one field, and that change is what makes it fail.
    nlohmann::json units = nlohmann::json::array();
    for (int i = 0; i < 7; ++i) units.push_back({{"at", {i - 3, 0}}});
    // The JSON library reads a brace list whose entries are all [string, value] pairs as an
    // object, and another list as an array. The extra brace pair around min and max is therefore
    // needed: it makes "floors" a list holding one floor object.
    return {{"kind", "level"}, {"duration", 30}, {"floors", {{{"min", {-5, -5}}, {"max", {5, 5}}}}}, {"units", units}};
}

TEST(SceneFileTest, EveryProblemIsReportedWithTheFileAndTheField) {
    // `text` is the whole document given to the reader. `message` is only the beginning of the
    // expected error, so a case can leave out a tail such as the way a number is printed.
    struct Case {
        const char* what;
        std::string text;
        std::string message;
    };
    // Indexing by a JSON pointer creates a missing member and overwrites an existing one. The same
    // helper can therefore add "/format" or "/coins" and replace "/duration" or "/units/3/at".
    auto with = [](const char* pointer, nlohmann::json value) {
        nlohmann::json doc = GoodLevel();
        doc[nlohmann::json::json_pointer(pointer)] = std::move(value);
        return doc.dump();
    };
    auto without = [](const char* key) {
        nlohmann::json doc = GoodLevel();
        doc.erase(key);
        return doc.dump();
    };
    // Erasing index 6, the last of the seven, leaves six units: one below the minimum, with the
    // rest of the level still good.
    nlohmann::json six = GoodLevel();
    six["units"].erase(6);
    // Values lie just past the rule they test, or far beyond it. The inverted floor has max x = -6
    // under min x = -5 while its z range stays right, so one bad axis is enough. The door is 0.3
    // long against the least width of 0.6, and the fading 2 lies above 1. Messages name the place
    // by field and list index, as in units[3].at, counted from 0.
    const Case cases[] = {
        {"not JSON", "{\"kind\": ", "Barn.json: file: is not valid JSON"},
        {"not an object", "[1, 2]", "Barn.json: file: expected an object, found a list"},
        {"no kind", R"({"duration": 3})", "Barn.json: kind: missing (a string is required)"},
        {"unknown kind", R"({"kind": "arena"})", "Barn.json: kind: \"arena\" is not a scene kind"},
        {"unknown format", with("/format", 2), "Barn.json: format: format 2 is not known"},
        {"no duration", without("duration"), "Barn.json: duration: missing (a number is required)"},
        {"duration a text", with("/duration", "long"), "Barn.json: duration: expected a number, found a string"},
        {"no floors", without("floors"), "Barn.json: floors: missing (a list is required)"},
        {"inverted floor", with("/floors/0/max", {-6, 5}), "Barn.json: floors[0]: max must be greater than min"},
        {"six units", six.dump(), "Barn.json: units: has 6 units; at least 7 are required"},
        {"unit off the floor", with("/units/3/at", {50, 0}),
         "Barn.json: units[3].at: point (50, 0) is outside every floor"},
        {"unit point", with("/units/2/at", {1}), "Barn.json: units[2].at: expected [x, z], found a list"},
        {"coin value", with("/coins", {{{"at", {0, 0}}, {"value", 1.5}}}),
         "Barn.json: coins[0].value: expected a whole number, found a fraction"},
        {"narrow door", with("/doors", {{{"from", {0, 0}}, {"to", {0.3, 0}}}}),
         "Barn.json: doors[0]: the door is narrower than 0.6 units"},
        {"door fading", with("/doors", {{{"from", {0, 0}}, {"to", {1, 0}}, {"speedFading", 2}}}),
         "Barn.json: doors[0].speedFading: value 2 is outside 0..1"},
        {"colour", with("/colours", {{"floor", "red"}}), "Barn.json: colours.floor: \"red\" is not a colour"},
        {"huge coordinate", with("/walls", {{{"from", {0, 1e9}}, {"to", {1, 0}}}}),
         "Barn.json: walls[0].from[1]: value"},
        {"graph outside the folder", with("/behaviours", {{"seeker", "../seeker.json"}}),
         "Barn.json: behaviours.seeker: \"../seeker.json\" is not a .json file inside the scenes' folder"},
        {"graph not a file name", with("/behaviours", {{"hider", 3}}),
         "Barn.json: behaviours.hider: expected a string, found a number"},
        {"start camera", R"({"kind": "start", "camera": {"position": [0, 1]}})",
         "Barn.json: camera.position: expected [x, y, z], found a list"},
    };
    for (const Case& c : cases) {
        // The second argument is the file name that begins each expected message, and the third is
        // the name the scene gets.
        const alt::SceneFileResult r = SceneFile::FromText(c.text, "Barn.json", "Barn");
        EXPECT_FALSE(r.Ok()) << c.what;
        // A document with an error must not hand out a level, so a caller can't go on with a
        // half-read one.
        EXPECT_FALSE(r.level) << c.what;
        bool found = false;
        // rfind with position 0 matches only at the start of the string, which makes it a prefix
        // test. The whole error list is searched because one defect may lead to several errors, in
        // an order the case doesn't fix.
        for (const std::string& e : r.errors) found = found || e.rfind(c.message, 0) == 0;
        EXPECT_TRUE(found) << c.what << ": expected \"" << c.message << "\", got "
                           << (r.errors.empty() ? std::string("nothing") : r.errors.front());
    }
    // An unknown field is a warning only.
    const alt::SceneFileResult r = SceneFile::FromText(with("/music", "loud"), "Barn.json", "Barn");
    // ASSERT stops the test here, because r.level is dereferenced below. The size check in the
    // next step guards warnings[0] in the same way.
    ASSERT_TRUE(r.Ok());
    ASSERT_EQ(r.warnings.size(), 1u);
    EXPECT_EQ(r.warnings[0], "Barn.json: music: unknown field (ignored)");
    EXPECT_EQ(r.level->name, "Barn");
    // The scene's name is the file name without its folder and extension.
    EXPECT_EQ(SceneFile::SceneNameOf("content/alternative/Barn.json"), "Barn");
}

class ShippedScenesTest : public TestWorld {};

// Every shipped level validates, bakes, and its units and coins can all be reached from where the
// seeker starts; every door stands in a gap that units can walk through.
TEST_F(ShippedScenesTest, LevelsAreValidAndEveryUnitCoinAndDoorIsReachable) {
    std::ifstream in(W().ContentPath("alternative/scenes.json"));
    // With exceptions switched off, a missing or malformed file gives a discarded value instead of
    // a throw. contains() is false for such a value, so the next check fails the test before the
    // const operator[] is used on a key that isn't there.
    const auto list = nlohmann::json::parse(in, nullptr, false);
    ASSERT_TRUE(list.contains("scenes"));
    const auto& scenes = list["scenes"];
    ASSERT_GE(scenes.size(), 4u) << "the start scene and at least three levels";
    const alt::SceneFileResult start =
        SceneFile::FromFile(W().ContentPath("alternative/" + scenes[0].get<std::string>()));
    EXPECT_TRUE(start.Ok() && start.start) << "build index 0 is the start scene";
    // Index 0 is the start scene, so the levels begin at 1.
    for (size_t i = 1; i < scenes.size(); ++i) {
        const std::string file = scenes[i].get<std::string>();
        const alt::SceneFileResult r = SceneFile::FromFile(W().ContentPath("alternative/" + file));
        ASSERT_TRUE(r.Ok() && r.level) << file << ": " << (r.errors.empty() ? "" : r.errors.front());
        EXPECT_TRUE(r.warnings.empty()) << file << ": " << r.warnings.front();
        EXPECT_GE(r.level->doors.size(), 2u) << file;
        auto nav = alt::LevelSceneBuilder::Bake(*r.level);
        ASSERT_TRUE(nav) << file;
        NavigationSystem& system = NavigationSystem::Get(W());
        // The mesh is queried through the world's navigation system, so it has to be registered
        // before any path is asked for.
        NavMeshDataInstance instance = system.AddNavMeshData(nav);
        // Level points are two-dimensional: their y is the world's z, and the height is taken as
        // 0.
        const vec3 from(r.level->units[0].at.x, 0.0f, r.level->units[0].at.y);
        // A point counts as reached only if a path is found, it is complete, and its last corner
        // lies within 0.3 of the point. Without the last condition, a path ending merely near a
        // blocked target could pass.
        auto reachable = [&](vec2 p) {
            NavMeshPath path;
            return system.CalculatePath(from, vec3(p.x, 0.0f, p.y), path) &&
                   path.status == NavMeshPathStatus::PathComplete &&
                   glm::length(vec2(path.corners.back().x, path.corners.back().z) - p) < 0.3f;
        };
        // Unit 0 is the seeker, the starting point of the paths, so the check begins with unit 1.
        for (size_t u = 1; u < r.level->units.size(); ++u)
            EXPECT_TRUE(reachable(r.level->units[u].at)) << file << ": unit " << u;
        for (size_t c = 0; c < r.level->coins.size(); ++c)
            EXPECT_TRUE(reachable(r.level->coins[c].at)) << file << ": coin " << c;
        for (size_t d = 0; d < r.level->doors.size(); ++d) {
            const alt::SceneDoor& door = r.level->doors[d];
            // The target is the middle of the closed leaf: a door from (0, 0) to (1, 0) is tested
            // at (0.5, 0). A mesh cut through at the door would fail here.
            EXPECT_TRUE(reachable((door.leaf.from + door.leaf.to) * 0.5f)) << file << ": door " << d;
        }
        // The mesh must go before the next level adds its own. Otherwise later queries could run
        // over both, and a gap in one level could be hidden by the floor of another.
        instance.Remove();
    }
}

}  // namespace
}  // namespace hideout::test
