/*
 * Returns the shared level data, or a lasting empty LevelData when there is none.
 */
#include "game/flow/level_controller.h"

#include "game/flow/level_asset.h"

namespace hideout {

const LevelData& LevelController::Data() const {
    static const LevelData kEmpty;
    return asset && asset->data ? *asset->data : kEmpty;
}

}  // namespace hideout
