#pragma once
// LevelData: one level as read from its JSON file (format in docs/levels.md), already validated.
// All positions are relative to the level's root; y is the height, floor tops are at `top`.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "game/common/booster_kind.h"

namespace hideout {

// An axis-aligned walkable (floor) or swimmable (water) area, seen from above.
struct LevelArea {
    vec2 min{0.0f};    // [units] x, z of one corner
    vec2 max{0.0f};    // [units] x, z of the opposite corner
    float top = 0.0f;  // [units] height of the walking surface
};

// A wall or a door: a straight upright slab from `from` to `to` (x, z), standing on `base`.
struct LevelSlab {
    vec2 from{0.0f};
    vec2 to{0.0f};
    float base = 0.0f;       // [units] height of the slab's foot
    float height = 2.0f;     // [units]
    float thickness = 0.3f;  // [units]
};

struct LevelCoin {
    vec3 position{0.0f};
    int value = 1;  // [Limit: 1..1000] coins credited for the pickup
};

struct LevelGate {
    std::string id;
    vec3 position{0.0f};
    std::string partner;    // id of the gate this one sends characters to
    int partnerIndex = -1;  // index of the partner in LevelData::gates (filled by the validator)
};

struct LevelBooster {
    BoosterKind kind = BoosterKind::SpeedUp;
    vec3 position{0.0f};
};

struct LevelPuddle {
    vec3 position{0.0f};
    float radius = 1.0f;  // [units]
    Color colour{1.0f};
};

// A flat panel the player paints on with the pointer in play: upright (a mural on a wall) or
// lying face up on the ground (a chalk square; the play camera looks steeply down).
struct LevelPaintable {
    vec3 position{0.0f};    // [units] upright: middle of the bottom edge; lying: the centre
    vec2 size{1.0f};        // [units] width and height (lying: width and depth before turning)
    float turn = 0.0f;      // [deg] about y; 0 = an upright panel's painted side faces -z
    bool lying = false;     // face up on the surface instead of upright
    Color colour{1.0f};     // the panel before any paint
    int textureSize = 512;  // [Limit: 16..2048] side of its painted texture
};

struct LevelData {
    std::string file;  // where it came from, for messages
    std::string name;
    float duration = 30.0f;          // [s] length of a level play
    float minHiderSeekCount = 6.0f;  // catches needed in seek mode (truncated when loaded)
    float offsetY = 0.0f;            // [units] added to the placement height on every load
    // How far the computer seeker (hide mode) hears a moving hider [units; 0 keeps the seeker's
    // own]. Levels tune their hide-mode difficulty with it.
    float seekerHearing = 0.0f;  // [Limit: 0 or 1..20]
    vec3 startCentre{0.0f};
    float startRadius = 1.6f;  // [units]
    std::string startAnimation = "Idle";
    std::vector<vec3> hidingPoints;  // [Limit: >= 3]
    std::vector<LevelArea> floors;
    std::vector<LevelArea> water;
    std::vector<LevelSlab> walls;
    std::vector<LevelSlab> doors;
    std::vector<LevelCoin> coins;
    std::vector<LevelGate> gates;
    std::vector<LevelBooster> boosters;
    std::vector<LevelPuddle> puddles;
    std::vector<LevelPaintable> paintables;
    Color brushColour{0.91f, 0.22f, 0.36f, 1.0f};  // the paint of the level's paintables
    float brushSize = 60.0f;                       // [screen pixels] brush width and height
    Color wallColour{0.8f, 0.8f, 0.85f, 1.0f};
    Color floorColour{0.6f, 0.7f, 0.8f, 1.0f};
    Color waterColour{0.3f, 0.6f, 0.9f, 1.0f};
    Color doorColour{0.6f, 0.4f, 0.25f, 1.0f};

    // The area (floor or water) under the point (x, z), or nullptr.
    const LevelArea* AreaUnder(vec2 xz) const;
    // Height of the surface under (x, z); 0 outside every area.
    float SurfaceHeight(vec2 xz) const;
};

}  // namespace hideout
