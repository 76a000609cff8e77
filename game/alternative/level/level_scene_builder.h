#pragma once
// Builds a level scene from its validated file: one root object "Level <name>" with the LevelView
// and the navigation mesh (NavMeshSurface), holding the geometry (floors, walls), the doors, the
// coins and the units in the file's order.
#include <memory>
#include <vector>

#include "engine/navigation/nav_mesh_build_settings.h"
#include "engine/navigation/nav_mesh_builder.h"
#include "engine/navigation/nav_mesh_data.h"
#include "game/alternative/level/scene_data.h"

namespace hideout {
class GameObject;
class World;
}  // namespace hideout

namespace hideout {
class AnimatorController;
}

namespace hideout::alt {

// The behaviour graphs the level's units get: the seeker's for unit 0, the hiders' for the rest.
struct LevelBehaviours {
    std::shared_ptr<AnimatorController> seeker;
    std::shared_ptr<AnimatorController> hider;
};

class LevelSceneBuilder {
public:
    // Returns the root. `navigation` may be null (a failed bake): the level is built without one.
    static GameObject* Build(World& world, const LevelSceneData& level, std::shared_ptr<const NavMeshData> navigation,
                             const LevelBehaviours& behaviours);

    // What the navigation mesh is baked from: the floors walkable, the walls carved out. Doors are
    // not obstacles: units walk through them.
    static std::vector<NavMeshBuildSource> NavigationSources(const LevelSceneData& level);
    static NavMeshBuildSettings NavigationSettings();
    // The bake (logged and null when it fails).
    static std::shared_ptr<const NavMeshData> Bake(const LevelSceneData& level);
};

}  // namespace hideout::alt
