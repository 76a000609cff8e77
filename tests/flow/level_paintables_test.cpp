// Paintable panels in level files: read with their defaults, refused with a message naming the
// field, and built as painted subjects with one painter that is on for play.
#include <functional>

#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/physics/box_collider.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/render_texture.h"
#include "engine/render/renderer.h"
#include "game/flow/level_template_loader.h"
#include "game/paint/paint_touch_area.h"
#include "game/paint/painted_subject.h"
#include "game/paint/painter.h"
#include "support/test_world.h"

namespace hideout {
namespace {

using nlohmann::json;

// Puts the given list into a small level that is otherwise valid. It has no "brush" key, so tests
// that do not add one see the brush defaults.
json LevelWith(const json& paintables) {
    json j = json::parse(R"({
      "duration": 30, "minCatches": 3,
      "start": { "centre": [0, 0] },
      "floors": [ { "min": [-10, -10], "max": [10, 10] } ],
      "walls": [ { "from": [-10, 10], "to": [10, 10], "height": 2.5 } ],
      "hidingPoints": [ [-8, 8], [8, 8], [-8, -8] ],
      "colours": { "wall": "#f2d9b3", "floor": "#8fc7e8" }
    })");
    j["paintables"] = paintables;
    return j;
}

// Each panel text is loaded as the single entry of its level and compared with the values written
// beside it. Keys left out of the text must come back as defaults: turn 0, not lying, texture size
// 512.
TEST(LevelPaintables, PanelsAndTheBrushAreReadWithTheirDefaults) {
    struct Case {
        const char* what;
        const char* panel;
        vec3 position;
        vec2 size;
        float turn;
        bool lying;
        int textureSize;
    };
    // A two-number position takes its height from the floor, 0 here, while three numbers carry
    // their own height. The last panel stands at z = 30, well past the floor's edge at 10, and
    // must still load, unlike a coin or a hiding point.
    const Case cases[] = {
        {"[x, z] stands on the floor", R"({"at": [1, 9.8], "size": [4, 1.5], "colour": "#ffffff"})", vec3(1, 0, 9.8f),
         vec2(4, 1.5f), 0.0f, false, 512},
        {"[x, y, z] with turn and texture size",
         R"({"at": [-9.8, 0.5, 2], "size": [2, 1], "turn": 90, "colour": "#102030", "textureSize": 256})",
         vec3(-9.8f, 0.5f, 2), vec2(2, 1), 90.0f, false, 256},
        {"lying on the floor", R"({"at": [0, -3], "size": [3, 2], "lying": true, "colour": "#334455"})", vec3(0, 0, -3),
         vec2(3, 2), 0.0f, true, 512},
        {"outside every floor is fine (panels hang on walls)",
         R"({"at": [0, 1, 30], "size": [1, 1], "colour": "#ffffff"})", vec3(0, 1, 30), vec2(1, 1), 0.0f, false, 512},
    };
    for (const Case& c : cases) {
        LevelLoadResult r =
            LevelTemplateLoader::FromJson(LevelWith(json::array({json::parse(c.panel)})), "p.json", true);
        ASSERT_TRUE(r.Ok()) << c.what << ": " << (r.errors.empty() ? "" : r.errors[0]);
        // Asserted before the first entry is read, since indexing an empty list would be
        // undefined.
        ASSERT_EQ(r.level->paintables.size(), 1u) << c.what;
        const LevelPaintable& p = r.level->paintables[0];
        EXPECT_NEAR(glm::distance(p.position, c.position), 0.0f, 1e-5f) << c.what;
        // Sizes such as 4 and 1.5 are exact in floating point, so they can be compared directly.
        // Positions such as 9.8 are not, which is why the position check allows a small distance.
        EXPECT_EQ(p.size, c.size) << c.what;
        EXPECT_FLOAT_EQ(p.turn, c.turn) << c.what;
        EXPECT_EQ(p.lying, c.lying) << c.what;
        EXPECT_EQ(p.textureSize, c.textureSize) << c.what;
    }

    // Reuses the first panel, so the brush is the one addition to a document already shown to
    // load.
    json doc = LevelWith(json::array({json::parse(cases[0].panel)}));
    doc["brush"] = json::parse(R"({"colour": "#00ff00", "size": 80})");
    LevelLoadResult r = LevelTemplateLoader::FromJson(doc, "p.json", true);
    ASSERT_TRUE(r.Ok()) << (r.errors.empty() ? "" : r.errors[0]);
    // Exact comparison works because the channel bytes 0 and 255 map to exactly 0 and 1. The file
    // gives no alpha, and 1 is expected.
    EXPECT_EQ(r.level->brushColour, Color(0, 1, 0, 1));
    EXPECT_FLOAT_EQ(r.level->brushSize, 80.0f);
    // This document has no brush, so the size must be the default 60 and not the 80 read just
    // before.
    r = LevelTemplateLoader::FromJson(LevelWith(json::array()), "p.json", true);
    ASSERT_TRUE(r.Ok());
    EXPECT_TRUE(r.level->paintables.empty()) << "an empty list is no paintable";
    EXPECT_FLOAT_EQ(r.level->brushSize, 60.0f);
}

// Every case breaks one thing in a level holding one good panel, or adds a bad brush to it, and
// expects the full path of the faulty field in the message.
TEST(LevelPaintables, BrokenPanelsAreRefusedNamingTheField) {
    const json good = json::parse(R"({"at": [1, 9.8], "size": [4, 1.5], "colour": "#ffffff"})");
    struct Case {
        const char* what;
        std::function<void(json&)> edit;
        const char* field;
    };
    // The path goes as deep as the fault allows: a list of the wrong length is named as a whole,
    // "size", while one bad number in it is named by index, "size[1]".
    const Case cases[] = {
        {"not a list", [](json& j) { j["paintables"] = json::object(); }, "paintables"},
        {"entry not an object", [](json& j) { j["paintables"][0] = 3; }, "paintables[0]"},
        {"no position", [](json& j) { j["paintables"][0].erase("at"); }, "paintables[0].at"},
        {"position far out",
         [](json& j) {
             j["paintables"][0]["at"] = json::array({5000, 0});
         },
         "paintables[0].at[0]"},
        {"no size", [](json& j) { j["paintables"][0].erase("size"); }, "paintables[0].size"},
        {"size of three",
         [](json& j) {
             // Three numbers are fine for a position but not for a size, which takes exactly two.
             j["paintables"][0]["size"] = json::array({1, 1, 1});
         },
         "paintables[0].size"},
        {"flat size", [](json& j) { j["paintables"][0]["size"][1] = 0; }, "paintables[0].size[1]"},
        {"turn a string", [](json& j) { j["paintables"][0]["turn"] = "left"; }, "paintables[0].turn"},
        {"lying not a boolean", [](json& j) { j["paintables"][0]["lying"] = "yes"; }, "paintables[0].lying"},
        {"no colour", [](json& j) { j["paintables"][0].erase("colour"); }, "paintables[0].colour"},
        {"bad colour", [](json& j) { j["paintables"][0]["colour"] = "white"; }, "paintables[0].colour"},
        {"texture too large", [](json& j) { j["paintables"][0]["textureSize"] = 4096; }, "paintables[0].textureSize"},
        {"texture size a fraction", [](json& j) { j["paintables"][0]["textureSize"] = 300.5; },
         "paintables[0].textureSize"},
        {"brush not an object", [](json& j) { j["brush"] = "#ff0000"; }, "brush"},
        {"brush colour bad", [](json& j) { j["brush"] = json::parse(R"({"colour": "#ff00"})"); }, "brush.colour"},
        {"brush too small", [](json& j) { j["brush"] = json::parse(R"({"size": 1})"); }, "brush.size"},
    };
    for (const Case& c : cases) {
        // The edits work on this copy, so the good panel stays intact for the next case.
        json doc = LevelWith(json::array({good}));
        c.edit(doc);
        LevelLoadResult r = LevelTemplateLoader::FromJson(doc, "broken.json", true);
        EXPECT_FALSE(r.Ok()) << c.what;
        bool named = false;
        // The colon after the field makes this an exact match on the path. A message about
        // "paintables[0].at" cannot pass for one about "paintables", so a case fails if the loader
        // blames a deeper or a different field.
        for (auto& e : r.errors) named |= e.find("broken.json: " + std::string(c.field) + ":") == 0;
        EXPECT_TRUE(named) << c.what << ": no message names " << c.field
                           << (r.errors.empty() ? "" : "; first: " + r.errors[0]);
    }
}

// Loads the real level file and asks for at least one panel, leaving the number and layout free to
// change.
TEST(LevelPaintables, TheShippedTerraceHasAPanelToPaint) {
    LevelLoadResult r = LevelTemplateLoader::FromFile(HIDEOUT_CONTENT_DIR "/levels/level_06.json", true);
    ASSERT_TRUE(r.Ok()) << (r.errors.empty() ? "" : r.errors[0]);
    EXPECT_FALSE(r.level->paintables.empty());
}

class LevelPaintableBuild : public test::TestWorld {};

TEST_F(LevelPaintableBuild, PanelsBecomePaintedSubjectsOfOnePainterThatIsOnForPlay) {
    // One panel for each way of standing: upright, turned by 90 degrees and lying flat. The first
    // also asks for a texture smaller than the default, which is checked on the built texture
    // below.
    json panels =
        json::array({json::parse(R"({"at": [1, 9.8], "size": [4, 1.5], "colour": "#ff8000", "textureSize": 128})"),
                     json::parse(R"({"at": [-9.8, 0.5, 2], "size": [2, 1], "turn": 90, "colour": "#ffffff"})"),
                     json::parse(R"({"at": [0, -3], "size": [3, 2], "lying": true, "colour": "#334455"})")});
    LevelLoadResult r = LevelTemplateLoader::FromJson(LevelWith(panels), "p.json", true);
    ASSERT_TRUE(r.Ok());
    Template t = LevelTemplateLoader::MakeTemplate(r.level);
    t.data["position"] = json::array({0, 0, 40});
    GameObject* root = W().Instantiate(t);
    ASSERT_NE(root, nullptr);
    // The checks look at the level after a frame has run, not straight after it was instantiated.
    StepFrames(1);

    Painter* painter = root->GetComponentInChildren<Painter>();
    ASSERT_NE(painter, nullptr) << "the painter belongs to the level";
    // The loop below indexes the subjects by panel number, so a wrong count has to stop the test
    // here.
    ASSERT_EQ(painter->subjects.size(), 3u);
    EXPECT_TRUE(painter->followMainCamera);
    EXPECT_TRUE(painter->strokesFromTouchArea);
    ASSERT_TRUE(painter->touchArea) << "presses reach it through its touch area";
    // The link must hold both ways: the painter knows its touch area, and the area passes presses
    // on to this same painter.
    EXPECT_EQ(painter->touchArea->painter.Get(), painter);

    for (int i = 0; i < 3; ++i) {
        Transform* part = root->GetTransform().Find(Str("Paintables/Paintable ", i));
        ASSERT_NE(part, nullptr) << i;
        GameObject& o = *part->GetGameObject();
        auto* subject = o.GetComponent<PaintedSubject>();
        ASSERT_NE(subject, nullptr) << i;
        // Subjects keep the order of the list in the file, so subject i belongs to "Paintable i".
        EXPECT_EQ(painter->subjects[size_t(i)].Get(), subject);
        EXPECT_EQ(W().layers.LayerToName(o.Layer()), "Paintable") << "a panel is no wall to sight or feet";
        EXPECT_NE(o.GetComponent<BoxCollider>(), nullptr) << "a press finds the panel by its collider";
        auto* renderer = o.GetComponent<MeshRenderer>();
        ASSERT_NE(renderer, nullptr);
        // Compares the texture object itself, not its contents. A copy would look right at first
        // but would not show later strokes.
        EXPECT_EQ(renderer->GetMaterial(0)->GetMainTexture().renderTexture, subject->mainTexture)
            << "the panel shows its painted texture";
    }
    ASSERT_TRUE(painter->camera);
    // The mask is compared as a whole, so an extra layer, such as the floor, would fail as surely
    // as a lacking one.
    EXPECT_EQ(painter->camera->cullingMask, W().layers.GetMask({"Paintable", "Wall", "Door"}))
        << "walls and doors in front of a panel keep the brush off what they hide";
    auto* first = root->GetTransform().Find("Paintables/Paintable 0")->GetGameObject()->GetComponent<PaintedSubject>();
    EXPECT_EQ(first->mainTexture->Width(), 128);
    // The middle of the bottom edge stands at (1, 0, 9.8) of the level placed 40 units along.
    const vec3 centre = first->GetTransform().Position();
    // The object's own position is the panel's centre, half of its 1.5 height above the bottom
    // edge: y = 0.75, and z = 9.8 + 40 = 49.8.
    EXPECT_NEAR(glm::distance(centre, vec3(1.0f, 0.75f, 49.8f)), 0.0f, 1e-4f);
    // The painted side looks against the transform's forward axis, hence the minus here and for
    // the lying panel.
    const vec3 facing = -root->GetTransform().Find("Paintables/Paintable 1")->Forward();
    EXPECT_NEAR(glm::distance(facing, vec3(-1, 0, 0)), 0.0f, 1e-4f) << "turn 90 faces -x";
    Transform& lying = *root->GetTransform().Find("Paintables/Paintable 2");
    EXPECT_NEAR(glm::distance(-lying.Forward(), vec3(0, 1, 0)), 0.0f, 1e-4f) << "a lying panel faces up";
    EXPECT_NEAR(glm::distance(lying.Up(), vec3(0, 0, 1)), 0.0f, 1e-4f) << "its top edge away from the start view";
    // For a lying panel the position in the file is its centre, not an edge: z = -3 + 40 = 37. It
    // is raised by 0.01 above the floor's height of 0.
    EXPECT_NEAR(glm::distance(lying.Position(), vec3(0.0f, 0.01f, 37.0f)), 0.0f, 1e-4f) << "just over the floor";

    // Destroying the root must take the painter and its touch area along, or they would outlive
    // the level. The search runs over the whole world, after one more frame.
    W().Destroy(root);
    StepFrames(1);
    EXPECT_EQ(W().FindObjectOfType<Painter>(), nullptr) << "cleared with its level";
    EXPECT_EQ(W().FindObjectOfType<PaintTouchArea>(), nullptr);
}

// An empty list must build no painter at all, rather than one without subjects.
TEST_F(LevelPaintableBuild, ALevelWithoutPanelsHasNoPainter) {
    LevelLoadResult r = LevelTemplateLoader::FromJson(LevelWith(json::array()), "p.json", true);
    ASSERT_TRUE(r.Ok());
    GameObject* root = W().Instantiate(LevelTemplateLoader::MakeTemplate(r.level));
    ASSERT_NE(root, nullptr);
    StepFrames(1);
    EXPECT_EQ(W().FindObjectOfType<Painter>(), nullptr);
}

}  // namespace
}  // namespace hideout
