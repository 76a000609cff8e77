#pragma once
// LevelAsset: what every copy of one level template shares: the validated data and the
// navigation data baked from its geometry the first time the level is placed.
#include <memory>
#include <vector>

#include "engine/navigation/nav_mesh_builder.h"
#include "engine/navigation/nav_mesh_data.h"
#include "game/flow/level_data.h"

namespace hideout {

struct LevelAsset {
    std::shared_ptr<const LevelData> data;

    // The level's navigation data in the level's own space, baked on first use (floors and
    // water walkable, walls carved out, doors passable). Null (logged once) if the bake fails.
    const std::shared_ptr<const NavMeshData>& NavigationData();

    // What that bake is made of: the level's boxes (as the builder gives its colliders) and the
    // game's agent and grid settings. Also for benchmarks that try other settings.
    static std::vector<NavMeshBuildSource> NavigationSources(const LevelData& level);
    static NavMeshBuildSettings NavigationSettings();

private:
    std::shared_ptr<const NavMeshData> navigation_;
    bool bakeTried_ = false;
};

}  // namespace hideout
