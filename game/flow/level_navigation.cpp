// Navigation bake of a level, from the same boxes the builder gives colliders.
#include "engine/core/log.h"
#include "engine/navigation/nav_mesh_builder.h"
#include "game/flow/level_asset.h"

namespace hideout {

std::vector<NavMeshBuildSource> LevelAsset::NavigationSources(const LevelData& level) {
    constexpr float kSlab = 0.2f;  // the builder's floor thickness
    std::vector<NavMeshBuildSource> sources;
    for (const auto* list : {&level.floors, &level.water})
        for (const LevelArea& a : *list) {
            const vec2 mid = (a.min + a.max) * 0.5f;
            sources.push_back(NavMeshBuildSource::Box(vec3(mid.x, a.top - kSlab * 0.5f, mid.y),
                                                      vec3(a.max.x - a.min.x, kSlab, a.max.y - a.min.y)));
        }
    for (const LevelSlab& s : level.walls) {
        const vec2 d = s.to - s.from;
        const vec2 mid = (s.from + s.to) * 0.5f;
        sources.push_back(NavMeshBuildSource::Box(vec3(mid.x, s.base + s.height * 0.5f, mid.y),
                                                  vec3(s.thickness, s.height, glm::length(d)),
                                                  LookRotation(vec3(d.x, 0.0f, d.y)), NavMeshArea::NotWalkable));
    }
    return sources;
}

NavMeshBuildSettings LevelAsset::NavigationSettings() {
    // Characters are 0.8 units tall and about 0.25 across; the agents walk with radius 0.1. A 0.2
    // bake radius on 0.2 cells (one whole cell) keeps doorways of one unit open at any grid
    // alignment and bakes a level in about a quarter of the time 0.1 cells took (docs/navigation.md).
    // The simplification error is halved to 0.65 cells so borders stray no more than the old 0.13
    // units: at 1.3 cells they cut the corners at wall ends until paths grazed the walls.
    NavMeshBuildSettings settings;
    settings.agentRadius = 0.2f;
    settings.agentHeight = 1.0f;
    settings.agentClimb = 0.3f;
    settings.cellSize = 0.2f;
    settings.cellHeight = 0.05f;
    settings.maxSimplificationError = 0.65f;
    return settings;
}

const std::shared_ptr<const NavMeshData>& LevelAsset::NavigationData() {
    if (bakeTried_ || !data) return navigation_;
    bakeTried_ = true;
    navigation_ = NavMeshBuilder::Build(NavigationSources(*data), NavigationSettings(), {},
                                        data->name.empty() ? data->file : data->name);
    if (!navigation_) Log::Error(Str(data->file, ": the navigation bake failed; computer characters will stand still"));
    return navigation_;
}

}  // namespace hideout
