// The level file reader: shipped levels load, broken files are refused with a message that names
// the file and the field, and a valid level builds the expected hierarchy.
#include <fstream>

#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "game/boosters/item_booster.h"
#include "game/characters/coin_controller.h"
#include "game/characters/teleport_gate.h"
#include "game/common/hide_position_manager.h"
#include "game/flow/character_points.h"
#include "game/flow/level_controller.h"
#include "game/flow/level_template_loader.h"
#include "support/test_world.h"

namespace hideout {
namespace {

using nlohmann::json;

// A small valid level; the broken cases below change one thing in it.
json ValidLevel() {
    // Several tests trace numbers through this text, so a change here moves their expectations.
    // The hiding point [12, 0] lies inside the water rectangle (x 10 to 14, z -5 to 5), the first
    // coin gives no value, and the two gates name each other.
    return json::parse(R"({
      "format": 1, "name": "Test", "duration": 30, "minCatches": 4.9, "offsetY": 0.5,
      "start": { "centre": [0, 0], "radius": 1.6 },
      "floors": [ { "min": [-10, -15], "max": [10, 15] } ],
      "water": [ { "min": [10, -5], "max": [14, 5], "top": -0.2 } ],
      "walls": [ { "from": [-10, -15], "to": [10, -15] } ],
      "doors": [ { "from": [0, 10], "to": [0, 12] } ],
      "hidingPoints": [ [-8, 13], [8, 13], [-8, -13], [12, 0] ],
      "coins": [ { "at": [1, 5] }, { "at": [2, 5], "value": 5 } ],
      "gates": [ { "id": "a", "at": [-5, 5], "partner": "b" }, { "id": "b", "at": [5, -5], "partner": "a" } ],
      "boosters": [ { "kind": "speed", "at": [3, 3] }, { "kind": "ignore_wall", "at": [-3, 3] } ],
      "puddles": [ { "at": [4, -4], "radius": 0.8, "colour": "#ff0000" } ],
      "colours": { "wall": "#f2d9b3", "floor": "#8fc7e8" }
    })");
}

// Covers values copied from the file, values looked up (heights, gate partners) and defaults for
// keys the file leaves out.
TEST(LevelLoader, AValidLevelKeepsEveryField) {
    LevelLoadResult r = LevelTemplateLoader::FromJson(ValidLevel(), "test.json", true);
    // An assertion rather than an expectation, because the level pointer is dereferenced next. The
    // conditional keeps the failure text from indexing an empty error list.
    ASSERT_TRUE(r.Ok()) << (r.errors.empty() ? "" : r.errors[0]);
    const LevelData& l = *r.level;
    EXPECT_FLOAT_EQ(l.duration, 30.0f);
    EXPECT_FLOAT_EQ(l.minHiderSeekCount, 4.9f);
    EXPECT_FLOAT_EQ(l.offsetY, 0.5f);
    EXPECT_EQ(l.hidingPoints.size(), 4u);
    EXPECT_FLOAT_EQ(l.hidingPoints[3].y, -0.2f);  // [x, z] stands on the water surface there
    ASSERT_EQ(l.coins.size(), 2u);
    // This coin has no "value" key, so 1 is the default; the second coin's 5 comes from the file.
    EXPECT_EQ(l.coins[0].value, 1);
    EXPECT_EQ(l.coins[1].value, 5);
    ASSERT_EQ(l.gates.size(), 2u);
    // Partner ids are resolved to positions in the gate list: gate "a" at index 0 names "b", which
    // sits at index 1, and the reverse for the other gate.
    EXPECT_EQ(l.gates[0].partnerIndex, 1);
    EXPECT_EQ(l.gates[1].partnerIndex, 0);
    EXPECT_EQ(l.boosters[1].kind, BoosterKind::IgnoreWall);
    EXPECT_NEAR(l.puddles[0].colour.r, 1.0f, 1e-6);
    // The colour's hex digits are scaled to 0..1, so the red byte f2 is 242 / 255, about 0.949.
    EXPECT_NEAR(l.wallColour.r, 0xf2 / 255.0f, 1e-6);
    // The level text has no start animation, so this is the default.
    EXPECT_EQ(l.startAnimation, "Idle");
}

// The size is asserted first because the next checks index the first three entries. More shipped
// levels may be added behind them without touching this test.
TEST(LevelLoader, TheShippedLevelsAllLoadInCatalogueOrder) {
    auto levels = LevelTemplateLoader::LoadCatalogue(HIDEOUT_CONTENT_DIR "/levels");
    ASSERT_GE(levels.size(), 3u);
    EXPECT_EQ(levels[0]->file, "level_01.json");
    EXPECT_EQ(levels[1]->file, "level_02.json");
    EXPECT_EQ(levels[2]->file, "level_03.json");
    for (auto& l : levels) EXPECT_GE(l->hidingPoints.size(), 3u) << l->file;
}

// One fault to apply to a fresh copy of the valid level. The field is matched as a substring of a
// message, so a short name such as "floors" would also be satisfied by a message about
// "floors[0]".
struct BrokenCase {
    const char* what;
    std::function<void(json&)> edit;
    const char* field;  // the message must name this field
};

TEST(LevelLoader, BrokenFilesAreRefusedNamingFileAndField) {
    // Gate faults are named in two ways: by list index when the partner key is absent, and by id
    // when the pairing itself is wrong. In the first gate case the edit is on gate "b", yet gate
    // "a" must be named: it points to "b", which now points to "c" instead of back.
    const std::vector<BrokenCase> cases = {
        {"two hiding points", [](json& j) { j["hidingPoints"] = json::parse("[[0,1],[1,1]]"); }, "hidingPoints"},
        {"no hiding points", [](json& j) { j.erase("hidingPoints"); }, "hidingPoints"},
        {"gate without partner", [](json& j) { j["gates"][1]["partner"] = "c"; }, "gates[id=a].partner"},
        {"partner missing", [](json& j) { j["gates"][0].erase("partner"); }, "gates[0].partner"},
        {"gate is its own partner", [](json& j) { j["gates"][0]["partner"] = "a"; }, "gates[id=a].partner"},
        {"hiding point off the floor",
         [](json& j) {
             // x = 30 lies beyond both the floor, which ends at 10, and the water, which ends at
             // 14.
             j["hidingPoints"][1] = json::array({30, 0});
         },
         "hidingPoints[1]"},
        {"coin off the floor",
         [](json& j) {
             j["coins"][0]["at"] = json::array({0, 40});
         },
         "coins[0].at"},
        {"start circle leaves the floor",
         [](json& j) {
             // The centre itself is still on the floor. With radius 1.6 the circle reaches x =
             // -9.5 - 1.6 = -11.1, past the floor's edge at -10, so the radius is the field named.
             j["start"]["centre"] = json::array({-9.5, 0});
         },
         "start.radius"},
        {"duration missing", [](json& j) { j.erase("duration"); }, "duration"},
        {"duration is text", [](json& j) { j["duration"] = "thirty"; }, "duration"},
        {"duration NaN", [](json& j) { j["duration"] = std::nan(""); }, "duration"},
        {"duration huge", [](json& j) { j["duration"] = 1e300; }, "duration"},
        {"negative duration", [](json& j) { j["duration"] = -5; }, "duration"},
        {"huge coordinate",
         [](json& j) {
             // A coordinate out of range is reported with its index inside the point, here the x
             // value.
             j["coins"][0]["at"] = json::array({1e30, 0});
         },
         "coins[0].at[0]"},
        {"infinite radius", [](json& j) { j["start"]["radius"] = std::numeric_limits<double>::infinity(); },
         "start.radius"},
        {"minCatches above six", [](json& j) { j["minCatches"] = 7; }, "minCatches"},
        {"floors not a list", [](json& j) { j["floors"] = 3; }, "floors"},
        {"floor min above max",
         [](json& j) {
             // The floor's min x stays -10 while its max x becomes -20. The fault lies between two
             // corners, so the message names the whole floor entry.
             j["floors"][0]["max"] = json::array({-20, 15});
         },
         "floors[0]"},
        {"point with one number", [](json& j) { j["hidingPoints"][0] = json::array({1}); }, "hidingPoints[0]"},
        {"wall of no length", [](json& j) { j["walls"][0]["to"] = j["walls"][0]["from"]; }, "walls[0]"},
        {"unknown booster", [](json& j) { j["boosters"][0]["kind"] = "fly"; }, "boosters[0].kind"},
        {"coin value a fraction", [](json& j) { j["coins"][1]["value"] = 2.5; }, "coins[1].value"},
        {"bad colour", [](json& j) { j["colours"]["wall"] = "red"; }, "colours.wall"},
        {"puddle colour missing", [](json& j) { j["puddles"][0].erase("colour"); }, "puddles[0].colour"},
        {"document is a list", [](json& j) { j = json::array(); }, "(document)"},
    };
    for (const auto& c : cases) {
        // A new document for every case keeps the edits from adding up, so a refusal comes from
        // this case's fault alone.
        json doc = ValidLevel();
        c.edit(doc);
        LevelLoadResult r = LevelTemplateLoader::FromJson(doc, "broken.json", true);
        EXPECT_FALSE(r.Ok()) << c.what;
        bool named = false;
        // One matching message among possibly several is enough. It must begin with the file name,
        // while the field may stand anywhere in it. With no messages at all the flag stays false,
        // so a silent refusal fails too.
        for (auto& e : r.errors) named |= e.find("broken.json: ") == 0 && e.find(c.field) != std::string::npos;
        EXPECT_TRUE(named) << c.what << ": no message names " << c.field
                           << (r.errors.empty() ? "" : "; first: " + r.errors[0]);
    }
}

// Three failures that happen before any field can be checked: text that ends too early, a bare
// NaN, which JSON has no literal for, and a path that does not exist. The NaN in the broken cases
// is different, as it is put into an already parsed document.
TEST(LevelLoader, UnreadableTextAndFilesGiveAMessageNotACrash) {
    LevelLoadResult r = LevelTemplateLoader::FromText("{ \"duration\": 30, ", "cut.json", true);
    ASSERT_FALSE(r.Ok());
    EXPECT_NE(r.errors[0].find("cut.json"), std::string::npos);
    r = LevelTemplateLoader::FromText("{\"duration\": NaN}", "nan.json", true);
    EXPECT_FALSE(r.Ok());
    r = LevelTemplateLoader::FromFile("/nonexistent/level_99.json", true);
    ASSERT_FALSE(r.Ok());
    EXPECT_NE(r.errors[0].find("level_99.json"), std::string::npos);
}

// The list in catalogue.json sets the order, not the file names: level_03 comes out before
// level_01. Entries that cannot be used are dropped without stopping the ones after them.
TEST(LevelLoader, AnInvalidLevelIsLeftOutOfTheCatalogue) {
    test::TempDir dir;
    // The stream is a temporary, so the file is flushed and closed at the end of the statement,
    // before the catalogue is read.
    std::ofstream(dir.File("level_01.json")) << ValidLevel().dump();
    json broken = ValidLevel();
    broken["hidingPoints"] = json::array();
    std::ofstream(dir.File("level_02.json")) << broken.dump();
    std::ofstream(dir.File("level_03.json")) << ValidLevel().dump();
    // Of the five entries, level_02 has an empty hiding point list, "../x.json" leads out of the
    // folder and gone.json was never written. That leaves two levels.
    std::ofstream(dir.File("catalogue.json"))
        << R"({"levels": ["level_03.json", "level_02.json", "../x.json", "level_01.json", "gone.json"]})";
    auto levels = LevelTemplateLoader::LoadCatalogue(dir.Path());
    ASSERT_EQ(levels.size(), 2u);
    EXPECT_EQ(levels[0]->file, "level_03.json");
    EXPECT_EQ(levels[1]->file, "level_01.json");
}

class LevelBuild : public test::TestWorld {};

// Follows one level from JSON to live objects, checking that parts are found by list name and
// index and that the components are linked to one another.
TEST_F(LevelBuild, TheTemplateBuildsTheLevelHierarchyAtItsPosition) {
    LevelLoadResult r = LevelTemplateLoader::FromJson(ValidLevel(), "test.json", true);
    ASSERT_TRUE(r.Ok());
    Template t = LevelTemplateLoader::MakeTemplate(r.level);
    // The position goes into the template before it is instantiated. Hiding points are stored in
    // world space during the build, so moving the root afterwards would not move them.
    t.data["position"] = json::array({0, 1, 40});
    GameObject* root = W().Instantiate(t);
    ASSERT_NE(root, nullptr);
    auto* level = root->GetComponent<LevelController>();
    ASSERT_NE(level, nullptr);
    EXPECT_FLOAT_EQ(level->duration, 30.0f);

    Transform* geometry = root->GetTransform().Find("Geometry");
    ASSERT_NE(geometry, nullptr);
    const std::pair<const char*, const char*> layers[] = {
        {"Floor 0", "Floor"}, {"Water 0", "Water"}, {"Wall 0", "Wall"}, {"Door 0", "Door"}};
    for (auto [name, layer] : layers) {
        Transform* part = geometry->Find(name);
        ASSERT_NE(part, nullptr) << name;
        EXPECT_EQ(W().layers.LayerToName(part->GetGameObject()->Layer()), layer) << name;
    }
    // The wall from (-10,-15) to (10,-15) stands centred on its segment, 40 units along.
    vec3 wall = geometry->Find("Wall 0")->Position();
    EXPECT_NEAR(wall.x, 0.0f, 1e-4);
    EXPECT_NEAR(wall.z, 25.0f, 1e-4);

    // Hiding points are taken in world space when the level is made, and the new manager is current.
    auto* hide = level->hidePositions.Get();
    ASSERT_NE(hide, nullptr);
    EXPECT_EQ(HidePositionManager::current.Get(), hide);
    ASSERT_EQ(hide->positions.size(), 4u);
    // The first hiding point is [-8, 13] at floor height 0, so the level's offset gives z = 13 +
    // 40 = 53 and y = 0 + 1 = 1.
    EXPECT_NEAR(hide->positions[0].z, 53.0f, 1e-4);
    EXPECT_NEAR(hide->positions[0].y, 1.0f, 1e-4);

    auto* points = level->characterPoints.Get();
    ASSERT_NE(points, nullptr);
    // Index -1 is expected to give the start centre, which is [0, 0] in the file and so lands on
    // the level's own position.
    EXPECT_NEAR(glm::length(points->GetPosition(-1) - vec3(0, 1, 40)), 0.0f, 1e-4);

    Transform* gateA = root->GetTransform().Find("Gates/Gate a");
    Transform* gateB = root->GetTransform().Find("Gates/Gate b");
    ASSERT_NE(gateA, nullptr);
    ASSERT_NE(gateB, nullptr);
    auto* a = gateA->GetGameObject()->GetComponent<TeleportGate>();
    auto* b = gateB->GetGameObject()->GetComponent<TeleportGate>();
    ASSERT_TRUE(a && b);
    // The partner indices 1 and 0 have become references between the two built components, checked
    // in both directions.
    EXPECT_EQ(a->output.Get(), b);
    EXPECT_EQ(b->output.Get(), a);
    // Names count from 0, so "Coin 1" is the second entry, the one worth 5. "Booster 1" below is
    // likewise the second booster, ignore_wall.
    Transform* coin = root->GetTransform().Find("Coins/Coin 1");
    ASSERT_NE(coin, nullptr);
    auto* coinController = coin->GetGameObject()->GetComponent<CoinController>();
    ASSERT_NE(coinController, nullptr);
    EXPECT_EQ(coinController->value, 5);
    EXPECT_TRUE(coinController->collider);
    EXPECT_NE(coinController->pivot, nullptr);
    Transform* booster = root->GetTransform().Find("Boosters/Booster 1");
    ASSERT_NE(booster, nullptr);
    auto* pickup = booster->GetGameObject()->GetComponent<ItemBooster>();
    ASSERT_NE(pickup, nullptr);
    EXPECT_EQ(pickup->type, BoosterKind::IgnoreWall);
    EXPECT_TRUE(pickup->collider);
    EXPECT_TRUE(pickup->visual);
    EXPECT_NE(root->GetTransform().Find("Puddles/Puddle 0"), nullptr);
}

}  // namespace
}  // namespace hideout

namespace hideout {
namespace {

// Every value of the valid level, replaced in turn by values of every other shape: the loader
// must answer each with a verdict (usable, or refused with a message) and never crash.
TEST(LevelLoader, AnyValueReplacedByAnyShapeGetsAVerdict) {
    // The mix covers wrong types, numbers in and out of range, a string shaped like a colour but
    // without hex digits, and lists too short or too long for a point.
    const json replacements[] = {nullptr,
                                 true,
                                 -1,
                                 0,
                                 1e9,
                                 -1e9,
                                 2.5,
                                 "x",
                                 "#zzzzzz",
                                 json::array(),
                                 json::array({1}),
                                 json::array({1, 2, 3, 4}),
                                 json::object(),
                                 json::array({json::object()}),
                                 std::nan("")};
    // Paths of every value in the document.
    std::vector<json::json_pointer> paths;
    // A std::function because the lambda calls itself through its captured name. A container is
    // recorded before its contents, so whole lists are replaced as well as single values, for
    // example "/coins" and later "/coins/1/value". The root has an empty pointer and is skipped.
    std::function<void(const json&, const json::json_pointer&)> walk = [&](const json& v, const json::json_pointer& p) {
        if (!p.empty()) paths.push_back(p);
        if (v.is_object())
            for (auto it = v.begin(); it != v.end(); ++it) walk(it.value(), p / it.key());
        else if (v.is_array())
            for (size_t i = 0; i < v.size(); ++i) walk(v[i], p / i);
    };
    const json valid = ValidLevel();
    walk(valid, json::json_pointer());
    // Guards the walk itself: if it found few paths, the loops below would pass while testing
    // almost nothing.
    ASSERT_GT(paths.size(), 50u);
    int refused = 0;
    for (const auto& p : paths)
        for (const json& r : replacements) {
            // Starting from the valid level again means one value is wrong at a time.
            json doc = valid;
            doc[p] = r;
            LevelLoadResult result = LevelTemplateLoader::FromJson(doc, "mutated.json", true);
            if (!result.Ok()) {
                ++refused;
                // Being accepted is a fair verdict for some shapes; the rule is that a refusal
                // must carry at least one message.
                ASSERT_FALSE(result.errors.empty()) << p.to_string();
            }
        }
    // With 15 replacements per path, this asks for more than one refusal per path on average,
    // which a loader that accepted everything would fail.
    EXPECT_GT(refused, int(paths.size()));  // most shapes are wrong for most fields
}

}  // namespace
}  // namespace hideout
