#pragma once
// NavMeshAgent: a component that walks its object over the navigation mesh to a destination,
// steering along a Detour path with its own speed, acceleration, braking and turning.
//
// The NavigationSystem moves agents in the Animation phase of each frame (after Update). A new
// destination is planned there too: right after SetDestination, PathPending() is true and
// RemainingDistance() still reports the path being followed before (0 for an agent without one),
// as mature engines do, so "arrived" checks must test !PathPending() first. After the next
// navigation step PathPending() is false, HasPath() is true and RemainingDistance() is the length
// of the new path. On arrival (stoppingDistance 0) the agent stands exactly on the destination,
// RemainingDistance() is 0 and HasPath() turns false.
//
// Settings are plain fields, read at every step. The agent finds its mesh from its object's
// position when enabled (the nearest instance within reach); an agent that finds none logs once,
// reads IsOnNavMesh() false, and retries when navigation data is added, when its object is moved
// or on Warp. If its navigation data is removed it becomes off-mesh quietly. An object moved by
// someone else (a teleport) is taken where it now stands and the path to the destination replanned.
#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/navigation/nav_mesh_hit.h"

class dtPathCorridor;

namespace hideout {

struct NavMeshInstanceState;
class NavigationSystem;

class NavMeshAgent : public Component {
public:
    NavMeshAgent();
    ~NavMeshAgent() override;

    // --- Settings ---
    float speed = 3.5f;             // [m/s] top speed along the path
    float angularSpeed = 120.0f;    // [degrees/s] turning speed of the object (with updateRotation)
    float acceleration = 8.0f;      // [m/s^2] speeding up and braking
    float stoppingDistance = 0.0f;  // [m] stops this far from the destination
    float radius = 0.5f;            // [m] agents do not avoid each other; with height it sets
    float height = 2.0f;            // [m] how far from a mesh the agent may be placed
    float baseOffset = 0.0f;        // [m] object pivot height above the mesh surface
    bool autoBraking = true;        // slow down so the agent stops on the destination
    bool updatePosition = true;     // the agent moves its object
    bool updateRotation = true;     // the agent turns its object towards its velocity
    // Stops moving along the path (braking with `acceleration`); the path is kept.
    bool isStopped = false;
    // [m/s] world-space velocity. Writable: the agent goes on from the value written (writing
    // zero stops it at once).
    vec3 velocity{0.0f};

    // --- Path ---
    // Asks for a path to `target` (a target off the mesh goes to the nearest point on it).
    // Returns false (and logs) for a non-finite target, an off-mesh agent or no mesh near the target.
    bool SetDestination(const vec3& target);
    // The point on the mesh the agent is heading for (world space).
    vec3 Destination() const { return destination_; }
    // Clears the path; the agent brakes to a stop.
    void ResetPath();
    // Moves the agent (and its object) to the mesh point nearest `position`, clearing its path
    // and velocity. False (and a log line) when no mesh is near.
    bool Warp(const vec3& position);

    bool PathPending() const { return pathPending_; }
    bool HasPath() const { return hasPath_; }
    NavMeshPathStatus PathStatus() const { return pathStatus_; }
    // [m] along the path from the agent to its end (see the note on PathPending above).
    float RemainingDistance() const;
    bool IsOnNavMesh() const { return onNavMesh_; }
    // Velocity the agent wants (towards the next corner at its allowed speed), world space.
    vec3 DesiredVelocity() const { return desiredVelocity_; }
    // The simulated position on the mesh (the object follows it when updatePosition is set).
    vec3 NextPosition() const { return nextPosition_; }
    // The next corner of the path.
    vec3 SteeringTarget() const { return steeringTarget_; }
    // The corners of the current path, from the agent's position.
    bool GetPath(NavMeshPath& path) const;

    void OnEnable() override;
    void OnDisable() override;

    // --- NavigationSystem use ---
    void Step(NavigationSystem& system, float dt);
    void ForgetSystem();

private:
    bool Place(NavigationSystem& system, const vec3& worldPoint, bool logFailure);
    void Detach();
    bool PlanPath();
    vec3 ToWorld(const vec3& local) const;
    vec3 ToLocal(const vec3& world) const;
    void WriteTransform(float dt);

    NavigationSystem* system_ = nullptr;
    std::weak_ptr<NavMeshInstanceState> instance_;
    std::unique_ptr<dtPathCorridor> corridor_;
    vec3 destination_{0.0f};
    vec3 localTarget_{0.0f};
    uint64_t targetRef_ = 0;
    vec3 nextPosition_{0.0f};
    vec3 desiredVelocity_{0.0f};
    vec3 steeringTarget_{0.0f};
    vec3 lastWritten_{std::numeric_limits<float>::quiet_NaN()};
    float remainingDistance_ = 0.0f;
    uint64_t placementVersion_ = 0;
    NavMeshPathStatus pathStatus_ = NavMeshPathStatus::PathInvalid;
    bool pathPending_ = false;
    bool hasPath_ = false;
    bool onNavMesh_ = false;
    bool loggedOffMesh_ = false;
    bool loggedBadPosition_ = false;
};

}  // namespace hideout
