#pragma once
// Results of navigation queries: a point found on the mesh, a path, the whole triangulation.
#include <cstdint>
#include <limits>
#include <vector>

#include "engine/core/math.h"

namespace hideout {

// A point found on the navigation mesh (SamplePosition, Raycast, FindClosestEdge).
struct NavMeshHit {
    vec3 position{0.0f};  // world space
    vec3 normal{0.0f};    // Raycast / FindClosestEdge: normal of the edge that was hit
    float distance = std::numeric_limits<float>::infinity();  // [m] from the query point
    int mask = 0;                                             // area mask of the polygon hit (1 << area)
    bool hit = false;
};

enum class NavMeshPathStatus { PathComplete, PathPartial, PathInvalid };

// A straightened path: the corners to walk through, start and end included (world space).
struct NavMeshPath {
    std::vector<vec3> corners;
    NavMeshPathStatus status = NavMeshPathStatus::PathInvalid;
    void ClearCorners() {
        corners.clear();
        status = NavMeshPathStatus::PathInvalid;
    }
    // [m] sum of the segment lengths.
    float Length() const {
        float len = 0.0f;
        for (size_t i = 1; i < corners.size(); ++i) len += glm::length(corners[i] - corners[i - 1]);
        return len;
    }
};

// The polygons of all added navigation data as triangles, in world space.
struct NavMeshTriangulation {
    std::vector<vec3> vertices;
    std::vector<int> indices;  // three per triangle
    std::vector<int> areas;    // one per triangle (NavMeshArea value)
};

// Area masks for queries.
inline constexpr int kNavMeshAllAreas = -1;

}  // namespace hideout
