#pragma once
// Private to the navigation module: one added copy of navigation data, with its own Detour mesh
// and query object in the data's space, and its pose in the world.
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <memory>
#include <vector>

#include "engine/core/math.h"
#include "engine/navigation/nav_mesh_data.h"

namespace hideout {

class NavigationSystem;

struct NavMeshInstanceState {
    NavigationSystem* system = nullptr;
    std::shared_ptr<const NavMeshData> data;
    std::vector<unsigned char> tile;  // Detour patches links into it, so each instance owns a copy
    dtNavMesh* mesh = nullptr;
    dtNavMeshQuery* query = nullptr;
    vec3 position{0.0f};
    quat rotation{1, 0, 0, 0};
    quat inverseRotation{1, 0, 0, 0};

    NavMeshInstanceState() = default;
    NavMeshInstanceState(const NavMeshInstanceState&) = delete;
    NavMeshInstanceState& operator=(const NavMeshInstanceState&) = delete;
    ~NavMeshInstanceState() {
        dtFreeNavMeshQuery(query);
        dtFreeNavMesh(mesh);
    }

    vec3 ToWorld(const vec3& local) const { return position + rotation * local; }
    vec3 ToLocal(const vec3& world) const { return inverseRotation * (world - position); }
    vec3 DirectionToWorld(const vec3& local) const { return rotation * local; }
    vec3 DirectionToLocal(const vec3& world) const { return inverseRotation * world; }
};

// Query filter for an area mask (poly flags are 1 << area).
inline dtQueryFilter MakeNavFilter(int areaMask) {
    dtQueryFilter f;
    f.setIncludeFlags(uint16_t(areaMask & 0xffff));
    f.setExcludeFlags(0);
    return f;
}

}  // namespace hideout
