#pragma once
// LevelAsset: what every copy of one level template shares: the validated data and the
// navigation data baked from its geometry the first time the level is placed.
#include <memory>

#include "game/flow/level_data.h"

namespace hideout {

struct LevelAsset {
    std::shared_ptr<const LevelData> data;
};

}  // namespace hideout
