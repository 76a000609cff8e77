#pragma once
// NavigationSystem: the navigation meshes in the world and the agents walking on them.
//
// Each AddNavMeshData makes an instance: its own single-tile dtNavMesh and dtNavMeshQuery in the
// data's own space, placed in the world at a position and a rotation (about any axis, though only
// turns about y keep the floor level). Queries look at every instance and answer in world space.
// Agents move during the Animation phase (after Update and the delayed sequences, before
// LateUpdate); see nav_mesh_agent.h.
#include <memory>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/world.h"
#include "engine/navigation/nav_mesh_data.h"
#include "engine/navigation/nav_mesh_data_instance.h"
#include "engine/navigation/nav_mesh_hit.h"

namespace hideout {

class NavMeshAgent;
struct NavMeshInstanceState;

class NavigationSystem : public WorldSystem {
public:
    NavigationSystem();
    ~NavigationSystem() override;

    // The world's navigation system (added on first use).
    static NavigationSystem& Get(World& world);

    // Adds baked data at a world position and rotation. Returns an invalid handle (and logs) for
    // null data, broken tile bytes or a non-finite pose.
    NavMeshDataInstance AddNavMeshData(std::shared_ptr<const NavMeshData> data, const vec3& position = vec3{0.0f},
                                       const quat& rotation = quat{1, 0, 0, 0});
    // Same as instance.Remove(): agents on it become off-mesh; a second removal logs and does nothing.
    void RemoveNavMeshData(const NavMeshDataInstance& instance);
    // Removes every instance (agents become off-mesh).
    void RemoveAllNavMeshData();
    int InstanceCount() const { return int(instances_.size()); }

    // --- Queries (world space) ---
    // Nearest point on any mesh within `maxDistance` of `point`.
    bool SamplePosition(const vec3& point, float maxDistance, NavMeshHit& hit, int areaMask = kNavMeshAllAreas) const;
    // Path from the mesh point nearest `from` to the one nearest `to` on the same instance. Returns
    // true when a complete or partial path was found; an unreachable target gives PathPartial
    // ending at the closest reachable point.
    bool CalculatePath(const vec3& from, const vec3& to, NavMeshPath& path, int areaMask = kNavMeshAllAreas) const;
    // Walks the mesh surface from `source` towards `target`; true when an edge of the mesh is hit
    // first (hit.position/normal/distance say where), false when the target is visible.
    bool Raycast(const vec3& source, const vec3& target, NavMeshHit& hit, int areaMask = kNavMeshAllAreas) const;
    // The mesh boundary edge nearest `point`.
    bool FindClosestEdge(const vec3& point, NavMeshHit& hit, int areaMask = kNavMeshAllAreas) const;
    // Triangles of the polygons of every instance, in world space.
    NavMeshTriangulation CalculateTriangulation() const;

    // --- Agents ---
    // Moves every enabled agent by `dt` seconds. Called by the Animation phase with the scaled
    // frame time; benchmarks and tools may call it directly.
    void UpdateAgents(float dt);
    int AgentCount() const { return int(agents_.size()); }

    void OnPhase(FramePhase phase, World& world) override;

    // --- Engine use (NavMeshAgent and NavMeshDataInstance) ---
    void RegisterAgent(NavMeshAgent* agent);
    void UnregisterAgent(NavMeshAgent* agent);
    void RemoveInstance(NavMeshInstanceState* state);
    // Grows with every add or remove; off-mesh agents retry placement when it changes.
    uint64_t Version() const { return version_; }
    // Nearest polygon of any instance within the half extents of a world point.
    struct Placement {
        std::shared_ptr<NavMeshInstanceState> instance;
        uint64_t polyRef = 0;
        vec3 localPosition{0.0f};
        float distance = 0.0f;
    };
    bool FindPlacement(const vec3& worldPoint, const vec3& halfExtents, Placement& out) const;
    const std::vector<std::shared_ptr<NavMeshInstanceState>>& Instances() const { return instances_; }

private:
    std::vector<std::shared_ptr<NavMeshInstanceState>> instances_;
    std::vector<NavMeshAgent*> agents_;
    uint64_t version_ = 1;
};

}  // namespace hideout
