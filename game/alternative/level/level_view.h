#pragma once
// LevelView: what a level scene is made of, on the scene's first root object. The order of the
// units is the level's contract: index 0 is the seeker's unit, index 1 the player's unit in hide
// mode, the rest are hiders (in seek mode index 0 is the player's unit and every other one a
// hider).
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace hideout::alt {

class CoinView;
class DoorView;
class UnitView;

class LevelView : public Component {
public:
    // Units a level needs: the seeker, the player's hider and five more hiders.
    static constexpr int kUnitCount = 7;

    std::vector<Ref<UnitView>> units;
    std::vector<Ref<CoinView>> coins;
    std::vector<Ref<DoorView>> doors;
    // [s] length of the timed part of a level play.
    float duration = 0.0f;
};

}  // namespace hideout::alt
