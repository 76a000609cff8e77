#pragma once
// NavMeshData: the baked navigation mesh of one level, in the level's own space, with the agent
// settings it was baked for. Immutable once built; share it with std::shared_ptr and add it to
// the NavigationSystem as many times as needed (each instance gets its own copy of the tile).
#include <cstdint>
#include <string>
#include <vector>

#include "engine/navigation/nav_mesh_build_settings.h"

namespace hideout {

class NavMeshData {
public:
    NavMeshData(std::string name, NavMeshBuildSettings settings, NavMeshBounds bounds, std::vector<unsigned char> tile,
                int polygonCount)
        : name_(std::move(name)),
          settings_(settings),
          bounds_(bounds),
          tile_(std::move(tile)),
          polygonCount_(polygonCount) {}

    const std::string& Name() const { return name_; }
    // The settings of the bake (agentRadius, agentHeight, agentClimb, agentSlope, voxel sizes).
    const NavMeshBuildSettings& Settings() const { return settings_; }
    // The baked region in the data's own space.
    const NavMeshBounds& Bounds() const { return bounds_; }
    int PolygonCount() const { return polygonCount_; }
    // Detour tile bytes (engine use).
    const std::vector<unsigned char>& TileBytes() const { return tile_; }

private:
    std::string name_;
    NavMeshBuildSettings settings_;
    NavMeshBounds bounds_;
    std::vector<unsigned char> tile_;
    int polygonCount_ = 0;
};

}  // namespace hideout
