#pragma once
// LevelAsset: what every copy of one level template shares: the validated data and the
// navigation data baked from its geometry the first time the level is placed.
#include <memory>

#include "engine/navigation/nav_mesh_data.h"
#include "game/flow/level_data.h"

namespace hideout {

struct LevelAsset {
    std::shared_ptr<const LevelData> data;

    // The level's navigation data in the level's own space, baked on first use (floors and
    // water walkable, walls carved out, doors passable). Null (logged once) if the bake fails.
    const std::shared_ptr<const NavMeshData>& NavigationData();

private:
    std::shared_ptr<const NavMeshData> navigation_;
    bool bakeTried_ = false;
};

}  // namespace hideout
