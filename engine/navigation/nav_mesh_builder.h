#pragma once
// NavMeshBuilder: bakes navigation data from level geometry with Recast, on the calling thread.
#include <memory>
#include <string_view>
#include <vector>

#include "engine/navigation/nav_mesh_build_settings.h"
#include "engine/navigation/nav_mesh_data.h"

namespace hideout {

class NavMeshBuilder {
public:
    // Bakes the walkable surfaces of `sources` inside `bounds` (zero size = fit the sources).
    // Returns nullptr and logs the reason (naming `name`) when the input is bad or nothing is
    // walkable.
    static std::shared_ptr<NavMeshData> Build(const std::vector<NavMeshBuildSource>& sources,
                                              const NavMeshBuildSettings& settings, const NavMeshBounds& bounds = {},
                                              std::string_view name = "navmesh");
};

}  // namespace hideout
