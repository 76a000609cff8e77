#pragma once
// LevelBuilder: turns validated level data into the level hierarchy (see docs/levels.md):
//   Level <name> [LevelController]
//     Geometry/Floor i, Water i, Wall i, Door i   (layers "Floor", "Water", "Wall", "Door")
//     StartPoints [CharacterPoints]
//     HidePositions [HidePositionManager]/HidePoint i
//     Coins/Coin i, Gates/Gate <id>, Boosters/Booster i, Puddles/Puddle i
// What each part carries besides its place (colliders, renderers, the fixtures' components) comes
// from the fixture table (level_fixture_table.cpp): one row per part kind and component.
#include <array>
#include <memory>
#include <span>
#include <vector>

#include "engine/core/math.h"
#include "game/flow/level_asset.h"
#include "game/flow/level_data.h"

namespace hideout {

class World;
class GameObject;
class Material;

enum class LevelPartKind {
    Floor,
    Water,
    Wall,
    Door,
    Coin,
    Gate,
    Booster,
    Puddle,
    HidePoint,
    StartPoints,
    Level,
    Count
};

// One part being built. `index` is the part's index in its list of the level data (0 for Level).
struct LevelPart {
    LevelPartKind kind = LevelPartKind::Level;
    int index = 0;
    vec3 size{0.0f};  // [units] full box extents of floors, water, walls and doors
    Color colour{1.0f};
};

struct LevelBuildContext {
    World& world;
    const LevelData& level;
    GameObject* root = nullptr;
    // Every built part object, by kind, in list order (Gate parts in the order of level.gates).
    std::array<std::vector<GameObject*>, size_t(LevelPartKind::Count)> parts;
    // Materials made while building, shared by the parts of one colour (rows fill it).
    std::vector<std::pair<Color, std::shared_ptr<Material>>> materials;
};

using LevelPartDecorator = void (*)(LevelBuildContext& ctx, GameObject& object, const LevelPart& part);

// A row of the fixture table. Rows of kind Level run once on the root after every part exists
// (linking gate pairs, for example).
struct LevelFixtureRow {
    LevelPartKind kind;
    const char* what;  // what the row adds, for the docs and messages
    LevelPartDecorator decorate;
};

// The rows, in the order they are applied.
std::span<const LevelFixtureRow> LevelFixtureTable();

class LevelBuilder {
public:
    // Builds the level with its root at `position` (world space, no rotation).
    static GameObject* Build(World& world, const std::shared_ptr<LevelAsset>& asset, vec3 position = vec3(0.0f));
    // Layer name of a geometry part ("Floor", "Water", "Wall", "Door"), or "Default".
    static const char* LayerName(LevelPartKind kind);
};

}  // namespace hideout
