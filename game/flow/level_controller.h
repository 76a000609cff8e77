#pragma once
// LevelController: root component of a placed level. Carries the level's play values, its start
// points and its navigation data (baked once per level template, shared by its copies).
#include <memory>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "game/flow/level_data.h"

namespace hideout {

class CharacterPoints;
class HidePositionManager;
struct LevelAsset;

class LevelController : public Component {
public:
    float duration = 30.0f;          // [s] length of a level play
    float minHiderSeekCount = 6.0f;  // catches needed in seek mode; truncated when loaded
    float offsetY = 0.0f;            // [units] added to the placement height on every load
    Ref<CharacterPoints> characterPoints;
    Ref<HidePositionManager> hidePositions;
    Color materialWallColour{1.0f};   // becomes the background colour
    Color materialFloorColour{1.0f};  // becomes the fog colour

    // The template-wide state: the level's data and its navigation bake.
    std::shared_ptr<LevelAsset> asset;
    const LevelData& Data() const;
};

}  // namespace hideout
