#pragma once
// Small levels for the navigation tests: a flat 20 x 30 floor (top at y = 0) and wall boxes.
#include <memory>
#include <vector>

#include "engine/navigation/nav_mesh_builder.h"

namespace hideout::test {

inline NavMeshBuildSource Floor(float width = 20.0f, float depth = 30.0f) {
    return NavMeshBuildSource::Box(vec3(0, -0.5f, 0), vec3(width, 1.0f, depth));
}

inline NavMeshBuildSource Wall(const vec3& center, const vec3& size) {
    return NavMeshBuildSource::Box(center + vec3(0, size.y * 0.5f, 0), size, quat{1, 0, 0, 0},
                                   NavMeshArea::NotWalkable);
}

// The floor with a wall across it at z = 0 from x = -10 to x = 5: the way from south to north
// goes round its east end.
inline std::vector<NavMeshBuildSource> WallLevelSources() {
    return {Floor(), Wall(vec3(-2.5f, 0, 0), vec3(15.0f, 2.0f, 0.5f))};
}

inline std::shared_ptr<NavMeshData> BakeWallLevel() {
    return NavMeshBuilder::Build(WallLevelSources(), NavMeshBuildSettings{}, {}, "wall level");
}

}  // namespace hideout::test
