#pragma once
// What a navigation bake is made from: the agent the mesh is baked for (kept in the baked data),
// the voxel sizes, the source shapes (walkable surfaces and obstacles) and the baked region.
#include <cstdint>
#include <vector>

#include "engine/core/math.h"

namespace hideout {

// Area a source shape gives the surfaces it covers. NotWalkable shapes are solid obstacles: they
// carve their footprint (grown by the agent radius) out of the surfaces below them.
enum class NavMeshArea : uint8_t { Walkable = 0, NotWalkable = 1 };

// How the walkable area is split into regions before polygons are made. Watershed gives the best
// polygons; Monotone is the fastest (long thin polygons); Layers sits between.
enum class NavMeshPartition : uint8_t { Watershed, Monotone, Layers };

// Agent and voxel settings of a bake. The agent values are stored in the baked NavMeshData.
struct NavMeshBuildSettings {
    float agentRadius = 0.5f;             // [m] walls are kept this far from the walkable area
    float agentHeight = 2.0f;             // [m] minimum free height above a walkable surface
    float agentClimb = 0.4f;              // [m] highest step the agent walks up
    float agentSlope = 45.0f;             // [degrees] steepest walkable slope [Limit: 0..90]
    float cellSize = 0.25f;               // [m] horizontal voxel size; walls stand off by agentRadius
                                          // rounded up to whole cells, so keep the radius a multiple
    float cellHeight = 0.1f;              // [m] vertical voxel size
    float minRegionArea = 2.0f;           // [m^2] smaller islands of walkable area are dropped
    float mergeRegionArea = 20.0f;        // [m^2] regions smaller than this merge with neighbours
    float maxEdgeLength = 12.0f;          // [m] longest polygon edge along the mesh border
    float maxSimplificationError = 1.3f;  // [voxels] how far a border may stray from the voxels
    float detailSampleDistance = 6.0f;    // [voxels] height sampling step of the detail mesh [Limit: >= 1]
    float detailSampleMaxError = 1.0f;    // [voxels of cellHeight] height error allowed in the detail mesh
    NavMeshPartition partition = NavMeshPartition::Watershed;
};

// An axis-aligned box in the navigation data's own space (before it is added at a position).
// A box of zero size means "fit the sources".
struct NavMeshBounds {
    vec3 center{0.0f};
    vec3 size{0.0f};
};

// One piece of level geometry fed to a bake, in the navigation data's own space.
struct NavMeshBuildSource {
    enum class Shape : uint8_t { Box, Mesh };

    Shape shape = Shape::Box;
    NavMeshArea area = NavMeshArea::Walkable;
    // Box: a solid box; its top face is the walkable surface (when the slope allows).
    vec3 center{0.0f};
    vec3 size{1.0f};
    quat rotation{1, 0, 0, 0};
    // Mesh: triangles (three indices each) wound clockwise seen from their walkable side, as the
    // renderer's front faces; `transform` maps the vertices into the data's space.
    std::vector<vec3> vertices;
    std::vector<uint32_t> indices;
    mat4 transform{1.0f};

    static NavMeshBuildSource Box(const vec3& center, const vec3& size, const quat& rotation = quat{1, 0, 0, 0},
                                  NavMeshArea area = NavMeshArea::Walkable) {
        NavMeshBuildSource s;
        s.shape = Shape::Box;
        s.center = center;
        s.size = size;
        s.rotation = rotation;
        s.area = area;
        return s;
    }
    static NavMeshBuildSource Mesh(std::vector<vec3> vertices, std::vector<uint32_t> indices,
                                   NavMeshArea area = NavMeshArea::Walkable, const mat4& transform = mat4{1.0f}) {
        NavMeshBuildSource s;
        s.shape = Shape::Mesh;
        s.vertices = std::move(vertices);
        s.indices = std::move(indices);
        s.area = area;
        s.transform = transform;
        return s;
    }
};

}  // namespace hideout
