// The shipped content as the game meets it: every catalogued level is valid, builds its hierarchy
// and keeps its pickups and hiding places clear of walls; the levels together use every fixture;
// every sound loads as an audible, unclipped clip of about its planned length, and every audio
// source of the game plays its shipped file.
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/render/renderer.h"
#include "game/characters/cage_effect.h"
#include "game/characters/coin_controller.h"
#include "game/common/game_layers.h"
#include "game/common/hide_position_manager.h"
#include "game/flow/character_manager.h"
#include "game/flow/game_flow.h"
#include "game/flow/level_controller.h"
#include "game/flow/level_template_loader.h"
#include "game/layout/game_layout.h"
#include "game/layout/game_sounds.h"
#include "game/profile/user_data.h"
#include "support/test_world.h"

namespace hideout {
namespace {

const std::string kLevelDir = HIDEOUT_CONTENT_DIR "/levels";
const std::string kSoundDir = HIDEOUT_CONTENT_DIR "/sounds";

std::vector<std::string> CatalogueEntries() {
    std::ifstream in(kLevelDir + "/catalogue.json");
    nlohmann::json doc = nlohmann::json::parse(in, nullptr, false);
    std::vector<std::string> files;
    if (!doc.is_object() || !doc.contains("levels") || !doc["levels"].is_array()) return files;
    for (auto& f : doc["levels"])
        if (f.is_string()) files.push_back(f.get<std::string>());
    return files;
}

std::vector<std::shared_ptr<LevelData>> LoadAll() {
    std::vector<std::shared_ptr<LevelData>> levels;
    for (const auto& file : CatalogueEntries()) {
        LevelLoadResult r = LevelTemplateLoader::FromFile(kLevelDir + "/" + file, true);
        if (r.Ok()) levels.push_back(r.level);
    }
    return levels;
}

TEST(ShippedLevels, TheCatalogueListsAtLeastTwelveLevelsThatAllLoadCleanly) {
    const auto files = CatalogueEntries();
    ASSERT_GE(files.size(), 12u);
    for (const auto& file : files) {
        ASSERT_TRUE(std::filesystem::is_regular_file(kLevelDir + "/" + file)) << file << " is listed but missing";
        LevelLoadResult r = LevelTemplateLoader::FromFile(kLevelDir + "/" + file, true);
        EXPECT_TRUE(r.Ok()) << file << ": " << (r.errors.empty() ? "" : r.errors[0]);
        // A warning means an unknown (likely misspelt) field that the game silently ignores.
        EXPECT_TRUE(r.warnings.empty()) << file << ": " << (r.warnings.empty() ? "" : r.warnings[0]);
    }
    // The game's own catalogue read keeps every one of them, in the listed order.
    auto loaded = LevelTemplateLoader::LoadCatalogue(kLevelDir);
    ASSERT_EQ(loaded.size(), files.size());
    for (size_t i = 0; i < files.size(); ++i) EXPECT_EQ(loaded[i]->file, files[i]);
}

// Signed distance from p to a slab's footprint seen from above: positive outside, minus the depth
// inside.
float SignedDistanceToSlab(vec2 p, const LevelSlab& s) {
    const vec2 d = s.to - s.from;
    const float len = glm::length(d);
    const vec2 along = d / len;
    const vec2 rel = p - s.from;
    const float u = glm::dot(rel, along);
    const float v = std::abs(along.x * rel.y - along.y * rel.x);
    const float half = s.thickness * 0.5f;
    const float du = std::max({0.0f, -u, u - len});
    const float dv = std::max(0.0f, v - half);
    if (du > 0.0f || dv > 0.0f) return std::sqrt(du * du + dv * dv);
    return -std::min({half - v, u, len - u});
}

// The validator only asks for ground underneath; this catches a hiding place or a pickup put into
// a wall by a slip of the pen. Characters must stand at a hiding place and on the start circle,
// so those keep a character's width off every wall; a pickup only has to poke its trigger out
// (a coin may straddle a thin wall and be taken from either side).
TEST(ShippedLevels, PlacesAndPickupsStandClearOfWalls) {
    constexpr float kStandClearance = 0.3f;    // about a character's radius
    constexpr float kPickupClearance = -0.3f;  // triggers are 0.5 across, so this leaves 0.2 out
    for (const auto& level : LoadAll()) {
        struct Place {
            std::string what;
            vec3 at;
            float clearance;
        };
        std::vector<Place> places;
        for (size_t i = 0; i < level->hidingPoints.size(); ++i)
            places.push_back({"hidingPoints[" + std::to_string(i) + "]", level->hidingPoints[i], kStandClearance});
        for (size_t i = 0; i < level->coins.size(); ++i)
            places.push_back({"coins[" + std::to_string(i) + "]", level->coins[i].position, kPickupClearance});
        for (const auto& g : level->gates) places.push_back({"gate " + g.id, g.position, kPickupClearance});
        for (size_t i = 0; i < level->boosters.size(); ++i)
            places.push_back({"boosters[" + std::to_string(i) + "]", level->boosters[i].position, kPickupClearance});
        // The whole start circle, where the six hiders stand at the start.
        for (int a = 0; a < 36; ++a) {
            const float t = float(a) * 10.0f * 3.14159265f / 180.0f;
            places.push_back({"start circle",
                              level->startCentre + vec3(std::cos(t), 0, std::sin(t)) * level->startRadius,
                              kStandClearance});
        }
        for (const auto& p : places) {
            for (size_t w = 0; w < level->walls.size(); ++w) {
                const LevelSlab& wall = level->walls[w];
                if (p.at.y >= wall.base + wall.height || p.at.y + 0.8f <= wall.base) continue;
                EXPECT_GT(SignedDistanceToSlab(vec2(p.at.x, p.at.z), wall), p.clearance)
                    << level->file << ": " << p.what << " at (" << p.at.x << ", " << p.at.z
                    << ") is in or against walls[" << w << "]";
            }
        }
    }
}

class ShippedLevelBuild : public test::TestWorld {
protected:
    void SetUp() override {
        TestWorld::SetUp();
        DefineGameLayers(W());
        DefineGameCollisionMatrix(W());
    }
};

TEST_F(ShippedLevelBuild, EveryLevelBuildsItsWholeHierarchy) {
    const auto levels = LoadAll();
    ASSERT_GE(levels.size(), 12u);
    for (const auto& level : levels) {
        Template t = LevelTemplateLoader::MakeTemplate(level);
        GameObject* root = W().Instantiate(t);
        ASSERT_NE(root, nullptr) << level->file;
        auto* controller = root->GetComponent<LevelController>();
        ASSERT_NE(controller, nullptr) << level->file;
        EXPECT_FLOAT_EQ(controller->duration, level->duration) << level->file;
        EXPECT_FLOAT_EQ(controller->offsetY, level->offsetY) << level->file;
        ASSERT_NE(controller->hidePositions.Get(), nullptr) << level->file;
        EXPECT_EQ(controller->hidePositions->positions.size(), level->hidingPoints.size()) << level->file;

        const std::pair<const char*, size_t> groups[] = {{"Coins", level->coins.size()},
                                                         {"Gates", level->gates.size()},
                                                         {"Boosters", level->boosters.size()},
                                                         {"Puddles", level->puddles.size()}};
        for (auto [group, count] : groups) {
            Transform* parent = root->GetTransform().Find(group);
            const int built = parent ? parent->ChildCount() : 0;
            EXPECT_EQ(size_t(built), count) << level->file << ": " << group;
        }
        Transform* geometry = root->GetTransform().Find("Geometry");
        ASSERT_NE(geometry, nullptr) << level->file;
        const size_t parts = level->floors.size() + level->water.size() + level->walls.size() + level->doors.size();
        EXPECT_EQ(size_t(geometry->ChildCount()), parts) << level->file;
        W().Destroy(root);
        StepFrames(1);
    }
}

TEST(ShippedLevels, TogetherTheyUseEveryFixture) {
    const auto levels = LoadAll();
    using Check = std::function<bool(const LevelData&)>;
    const auto booster = [](BoosterKind kind) {
        return [kind](const LevelData& l) {
            return std::any_of(l.boosters.begin(), l.boosters.end(), [&](auto& b) { return b.kind == kind; });
        };
    };
    const std::pair<const char*, Check> fixtures[] = {
        {"walls", [](const LevelData& l) { return !l.walls.empty(); }},
        {"doors", [](const LevelData& l) { return !l.doors.empty(); }},
        {"water", [](const LevelData& l) { return !l.water.empty(); }},
        {"raised floor",
         [](const LevelData& l) {
             return std::any_of(l.floors.begin(), l.floors.end(), [](auto& f) { return f.top > 0.0f; });
         }},
        {"height offset", [](const LevelData& l) { return l.offsetY != 0.0f; }},
        {"coins", [](const LevelData& l) { return !l.coins.empty(); }},
        {"coin worth more than 1",
         [](const LevelData& l) {
             return std::any_of(l.coins.begin(), l.coins.end(), [](auto& c) { return c.value > 1; });
         }},
        {"gates", [](const LevelData& l) { return !l.gates.empty(); }},
        {"invisible booster", booster(BoosterKind::Invisible)},
        {"speed booster", booster(BoosterKind::SpeedUp)},
        {"ignore_wall booster", booster(BoosterKind::IgnoreWall)},
        {"puddles", [](const LevelData& l) { return !l.puddles.empty(); }},
    };
    for (const auto& [what, check] : fixtures)
        EXPECT_TRUE(std::any_of(levels.begin(), levels.end(), [&](auto& l) { return check(*l); }))
            << "no level has " << what;
}

// A clip that came from content/sounds/STEM.wav (or .ogg).
::testing::AssertionResult PlaysShipped(const std::shared_ptr<AudioClip>& clip, const std::string& stem) {
    if (!clip) return ::testing::AssertionFailure() << "no clip, wanted " << stem;
    if (!clip->LoadedFromFile() || clip->Length() <= 0.0f)
        return ::testing::AssertionFailure() << clip->name << " did not load from a file";
    if (clip->name != stem) return ::testing::AssertionFailure() << "plays " << clip->name << ", wanted " << stem;
    return ::testing::AssertionSuccess();
}

TEST_F(ShippedLevelBuild, EveryAudioSourceOfTheGamePlaysItsShippedSound) {
    UserData::Unload();
    UserData::Load();
    GameSceneRefs scene = BuildGameScene(W());
    ASSERT_TRUE(scene.roster);
    // Sources by object name; "Effects" is the one-shot player of the clips checked below.
    const std::map<std::string, std::string> expected = {
        {"Music", "music"},        {"Win", "win"}, {"Lose", "lose"}, {"Warning", "warning"}, {"Countdown", "countdown"},
        {"ButtonSound", "button"},
    };
    std::set<std::string> seen;
    for (AudioSource* source : W().FindObjectsOfType<AudioSource>(true)) {
        const std::string& name = source->GetGameObject()->name;
        if (name == "Effects") continue;
        auto it = expected.find(name);
        if (it == expected.end()) {
            ADD_FAILURE() << "audio source '" << name << "' has no shipped sound in this check";
            continue;
        }
        EXPECT_TRUE(PlaysShipped(source->clip, it->second)) << name;
        seen.insert(name);
    }
    EXPECT_EQ(seen.size(), expected.size());
    GameSounds* sounds = W().FindObjectOfType<GameSounds>(true);
    ASSERT_TRUE(sounds);
    EXPECT_TRUE(sounds->music->loop);
    EXPECT_TRUE(PlaysShipped(sounds->coin, "coin"));
    EXPECT_TRUE(PlaysShipped(sounds->catchClip, "catch"));
    EXPECT_TRUE(PlaysShipped(sounds->booster, "booster"));
    // A spawned hider's cage.
    ASSERT_FALSE(scene.roster->hiderTemplates.empty());
    GameObject* hider = W().Instantiate(scene.roster->hiderTemplates[0]);
    ASSERT_TRUE(hider);
    CageEffect* cage = hider->GetComponentInChildren<CageEffect>(true);
    ASSERT_TRUE(cage);
    EXPECT_TRUE(PlaysShipped(cage->audioSourceCaught->clip, "caught"));
    EXPECT_TRUE(PlaysShipped(cage->audioSourceRescued->clip, "rescued"));
    UserData::Unload();
}

// A level's coins stand upright and turn about the vertical, so the camera sees the face swing
// round (a disc turning in its own plane would look still).
TEST_F(ShippedLevelBuild, CoinsSpinAboutTheVertical) {
    UserData::Unload();
    UserData::Load();
    GameLayoutOptions options;
    options.withScreens = false;
    GameSceneRefs scene = BuildGameScene(W(), options);
    ASSERT_TRUE(scene.flow && !scene.flow->levelTemplates.empty());
    GameObject* level = W().Instantiate(scene.flow->levelTemplates[0]);
    ASSERT_TRUE(level);
    auto coins = level->GetComponentsInChildren<CoinController>(true);
    ASSERT_FALSE(coins.empty());
    auto* disc = coins[0]->pivot->GetGameObject()->GetComponentInChildren<MeshRenderer>(true);
    ASSERT_TRUE(disc);
    const vec3 before = disc->GetTransform().Up();  // the disc's axis
    StepSeconds(0.5);
    const vec3 after = disc->GetTransform().Up();
    EXPECT_NEAR(before.y, 0.0f, 1e-3f) << "the disc stands upright";
    EXPECT_NEAR(after.y, 0.0f, 1e-3f);
    const float turned = glm::degrees(std::acos(glm::clamp(glm::dot(before, after), -1.0f, 1.0f)));
    EXPECT_NEAR(turned, CoinController::kSpinSpeed * 0.5f, 5.0f);
    UserData::Unload();
}

struct SoundCase {
    const char* file;
    float minSeconds, maxSeconds;
};

TEST(ShippedSounds, EverySoundLoadsAudibleUnclippedAndAboutItsPlannedLength) {
    const SoundCase sounds[] = {
        {"win.wav", 1.0f, 1.5f},    {"lose.wav", 1.0f, 1.5f},      {"warning.wav", 0.2f, 0.4f},
        {"coin.wav", 0.1f, 0.5f},   {"caught.wav", 0.3f, 0.9f},    {"rescued.wav", 0.3f, 0.9f},
        {"catch.wav", 0.15f, 0.6f}, {"booster.wav", 0.3f, 0.9f},   {"button.wav", 0.02f, 0.15f},
        {"music.wav", 8.0f, 16.0f}, {"countdown.wav", 0.1f, 0.4f},
    };
    for (const auto& s : sounds) {
        auto clip = AudioClip::Load(kSoundDir + "/" + s.file);
        ASSERT_TRUE(clip->LoadedFromFile()) << s.file;
        EXPECT_GE(clip->Length(), s.minSeconds) << s.file;
        EXPECT_LE(clip->Length(), s.maxSeconds) << s.file;
        float peak = 0.0f;
        for (float v : clip->Data()) peak = std::max(peak, std::abs(v));
        EXPECT_GT(peak, 0.05f) << s.file << " is (nearly) silent";
        EXPECT_LT(peak, 0.98f) << s.file << " clips";
    }
}

// The music loops: its two ends must meet without a click, so both stay near silence.
TEST(ShippedSounds, TheMusicLoopsWithoutAJump) {
    auto clip = AudioClip::Load(kSoundDir + "/music.wav");
    ASSERT_TRUE(clip->LoadedFromFile());
    const auto& d = clip->Data();
    ASSERT_GT(d.size(), 8u);
    const float jump = std::abs(d[0] - d[d.size() - 2]);  // left channel, first against last frame
    EXPECT_LT(jump, 0.02f);
}

}  // namespace
}  // namespace hideout
