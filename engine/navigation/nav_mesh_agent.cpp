/*
 * Steers a game object along a navigation mesh, using a Detour path corridor for its route and
 * position. SetDestination only records a target; the next Step plans the path, finds the corners
 * ahead, accelerates towards the first one, moves the corridor and writes the transform. Corridor
 * data is in the mesh instance's local space, while the public fields are in world space, so
 * values are converted on the way in and out. The instance is held weakly: methods that need it
 * lock it first, and Step and SetDestination detach the agent when it has gone.
 */
#include "engine/navigation/nav_mesh_agent.h"

#include <DetourCommon.h>
#include <DetourPathCorridor.h>

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/navigation/nav_mesh_instance_state.h"
#include "engine/navigation/navigation_system.h"

namespace hideout {
namespace {

// Sizes both the corridor and the polygon buffer PlanPath fills, so the two must change together.
constexpr int kMaxCorridor = 256;
// Enough for steering, which heads for the first corner only; Step falls back on the full search
// when these do not reach the goal.
constexpr int kSteerCorners = 16;
constexpr int kFullCorners = 256;
// An object moved further than this since the agent last placed it was moved by someone else.
constexpr float kExternalMoveEpsilon = 1e-3f;

vec3 V(const float* p) { return {p[0], p[1], p[2]}; }

// Scratch for the rare full-length corner search (main thread only, so one buffer will do).
struct CornerScratch {
    float verts[kFullCorners * 3];
    unsigned char flags[kFullCorners];
    dtPolyRef polys[kFullCorners];
};
// Every caller gets the same buffer, so corners must be read or copied out before the next full
// search.
CornerScratch& FullCorners() {
    static CornerScratch scratch;
    return scratch;
}

// Sums the straight legs from `from` through the corners: (0,0,0) with corners (3,0,0) and (3,0,4)
// gives 3 + 4 = 7. No corners gives 0.
float PathLength(const vec3& from, const float* corners, int n) {
    float len = 0.0f;
    vec3 prev = from;
    for (int i = 0; i < n; ++i) {
        const vec3 c = V(&corners[i * 3]);
        len += glm::length(c - prev);
        prev = c;
    }
    return len;
}

}  // namespace

NavMeshAgent::NavMeshAgent() : corridor_(std::make_unique<dtPathCorridor>()) { corridor_->init(kMaxCorridor); }

// system_ is already null after OnDisable or ForgetSystem, so an agent is not unregistered twice.
NavMeshAgent::~NavMeshAgent() {
    if (system_) system_->UnregisterAgent(this);
}

void NavMeshAgent::OnEnable() {
    system_ = &NavigationSystem::Get(GetWorld());
    system_->RegisterAgent(this);
    const vec3 objPos = GetTransform().Position();
    if (!IsFinite(objPos)) {
        Log::Warning(Str("NavMeshAgent on '", GetGameObject()->name,
                         "': the object's position is not finite; agent is off the mesh"));
        // Keeps Step from repeating this warning while the position stays bad.
        loggedBadPosition_ = true;
        // Storing the non-finite position makes Step's moved-by-others test true once the object
        // has a finite position again, so with updatePosition on the agent is then placed without
        // waiting for a new mesh version.
        lastWritten_ = objPos;
        placementVersion_ = system_->Version();
        return;
    }
    Place(*system_, objPos - kUp * baseOffset, true);
}

void NavMeshAgent::OnDisable() {
    Detach();
    if (system_) system_->UnregisterAgent(this);
    system_ = nullptr;
}

// Lets go of the system without calling it; afterwards neither OnDisable nor the destructor will
// reach for it.
void NavMeshAgent::ForgetSystem() {
    Detach();
    system_ = nullptr;
}

// Clears the path state and stops the agent, but leaves destination_, lastWritten_ and the
// corridor as they were. Place relies on this to drop a path that belongs to the previous
// instance.
void NavMeshAgent::Detach() {
    onNavMesh_ = false;
    instance_.reset();
    hasPath_ = false;
    pathPending_ = false;
    pathStatus_ = NavMeshPathStatus::PathInvalid;
    remainingDistance_ = 0.0f;
    velocity = vec3{0.0f};
    desiredVelocity_ = vec3{0.0f};
    targetRef_ = 0;
}

vec3 NavMeshAgent::ToWorld(const vec3& local) const {
    auto inst = instance_.lock();
    return inst ? inst->ToWorld(local) : local;
}

vec3 NavMeshAgent::ToLocal(const vec3& world) const {
    auto inst = instance_.lock();
    return inst ? inst->ToLocal(world) : world;
}

// Puts the agent on the mesh near a world point at foot level, without baseOffset. Success or
// failure, the old path and velocity are lost, so a caller that wants to keep its goal must save
// it first.
bool NavMeshAgent::Place(NavigationSystem& system, const vec3& meshPoint, bool logFailure) {
    // Recorded before the search so that a failure counts too: Step does not search again until
    // the version changes or the object moves.
    placementVersion_ = system.Version();
    // The search widens with the agent but not below 1: radius 0.3 gives 1, radius 0.8 gives 1.6.
    const float reach = std::max(1.0f, 2.0f * radius);
    NavigationSystem::Placement p;
    if (!system.FindPlacement(meshPoint, vec3{reach, std::max(1.0f, height), reach}, p)) {
        Detach();
        // Undoes the offset Step and OnEnable subtracted, giving back the object's position, so an
        // object that stays put does not look moved and trigger a search each step.
        lastWritten_ = meshPoint + kUp * baseOffset;
        if (logFailure && !loggedOffMesh_) {
            Log::Warning(Str("NavMeshAgent on '", GetGameObject()->name, "': no navigation mesh near (", meshPoint.x,
                             ", ", meshPoint.y, ", ", meshPoint.z, "); the agent is off the mesh"));
            loggedOffMesh_ = true;
        }
        return false;
    }
    Detach();
    instance_ = p.instance;
    corridor_->reset(dtPolyRef(p.polyRef), &p.localPosition.x);
    onNavMesh_ = true;
    loggedOffMesh_ = false;
    nextPosition_ = p.instance->ToWorld(p.localPosition);
    steeringTarget_ = nextPosition_;
    destination_ = nextPosition_;
    if (updatePosition) {
        const vec3 objPos = nextPosition_ + p.instance->DirectionToWorld(kUp) * baseOffset;
        GetTransform().SetPosition(objPos);
        lastWritten_ = objPos;
    }
    return true;
}

// True means a mesh point was found near the target, not that it can be reached; that is known
// only after PlanPath.
bool NavMeshAgent::SetDestination(const vec3& target) {
    const char* who = GetGameObject() ? GetGameObject()->name.c_str() : "?";
    if (!IsFinite(target)) {
        Log::Warning(Str("NavMeshAgent.SetDestination on '", who, "': the target is not finite; ignored"));
        return false;
    }
    auto inst = instance_.lock();
    if (onNavMesh_ && !inst) Detach();
    if (!onNavMesh_ || !inst) {
        Log::Warning(Str("NavMeshAgent.SetDestination on '", who, "': the agent is not on a navigation mesh"));
        return false;
    }
    const dtQueryFilter filter = MakeNavFilter(kNavMeshAllAreas);
    const vec3 local = inst->ToLocal(target);
    // The small box is tried first and the large one only if it finds nothing, so a target 10
    // units off the mesh still snaps to its edge. findNearestPoly can succeed with a zero polygon
    // when the box is empty, hence the extra test on ref.
    const float nearExt[3] = {2.0f, 4.0f, 2.0f}, farExt[3] = {50.0f, 50.0f, 50.0f};
    dtPolyRef ref = 0;
    float nearest[3];
    if (dtStatusFailed(inst->query->findNearestPoly(&local.x, nearExt, &filter, &ref, nearest)) || !ref)
        if (dtStatusFailed(inst->query->findNearestPoly(&local.x, farExt, &filter, &ref, nearest)) || !ref) {
            Log::Warning(Str("NavMeshAgent.SetDestination on '", who, "': no navigation mesh near (", target.x, ", ",
                             target.y, ", ", target.z, ")"));
            return false;
        }
    localTarget_ = V(nearest);
    targetRef_ = ref;
    destination_ = inst->ToWorld(localTarget_);
    // Planned in the next navigation step; until then the old path (and its distance) stands.
    pathPending_ = true;
    return true;
}

// Shrinks the corridor to the polygon under the agent, which stays placed. Velocity is kept, so
// the next steps slow it down at its acceleration.
void NavMeshAgent::ResetPath() {
    hasPath_ = false;
    pathPending_ = false;
    remainingDistance_ = 0.0f;
    targetRef_ = 0;
    if (onNavMesh_ && corridor_->getPathCount() > 0) corridor_->reset(corridor_->getFirstPoly(), corridor_->getPos());
}

// Takes the point on the mesh itself: baseOffset is not subtracted here, and Place adds it when
// writing the transform. Any current path is dropped.
bool NavMeshAgent::Warp(const vec3& position) {
    if (!IsFinite(position)) {
        Log::Warning(Str("NavMeshAgent.Warp on '", GetGameObject()->name, "': the position is not finite; ignored"));
        return false;
    }
    if (!system_) {
        Log::Warning(Str("NavMeshAgent.Warp on '", GetGameObject()->name, "': the agent is disabled"));
        return false;
    }
    loggedOffMesh_ = false;
    return Place(*system_, position, true);
}

float NavMeshAgent::RemainingDistance() const { return remainingDistance_; }

// Gives the agent's position followed by the corners ahead. While a new destination is pending
// this is still the old path; without a path it returns false with the corners cleared.
bool NavMeshAgent::GetPath(NavMeshPath& path) const {
    path.ClearCorners();
    auto inst = instance_.lock();
    if (!inst || !hasPath_) return false;
    const dtQueryFilter filter = MakeNavFilter(kNavMeshAllAreas);
    CornerScratch& s = FullCorners();
    const int n = corridor_->findCorners(s.verts, s.flags, s.polys, kFullCorners, inst->query, &filter);
    path.corners.push_back(inst->ToWorld(V(corridor_->getPos())));
    for (int i = 0; i < n; ++i) path.corners.push_back(inst->ToWorld(V(&s.verts[i * 3])));
    path.status = pathStatus_;
    return true;
}

bool NavMeshAgent::PlanPath() {
    // Cleared before anything can fail, so an unreachable request is tried once and not every
    // step.
    pathPending_ = false;
    auto inst = instance_.lock();
    if (!inst || !targetRef_) return false;
    const dtQueryFilter filter = MakeNavFilter(kNavMeshAllAreas);
    dtPolyRef polys[kMaxCorridor];
    int n = 0;
    float target[3] = {localTarget_.x, localTarget_.y, localTarget_.z};
    if (dtStatusFailed(inst->query->findPath(corridor_->getFirstPoly(), dtPolyRef(targetRef_), corridor_->getPos(),
                                             target, &filter, polys, &n, kMaxCorridor)) ||
        n == 0) {
        hasPath_ = false;
        pathStatus_ = NavMeshPathStatus::PathInvalid;
        remainingDistance_ = 0.0f;
        return false;
    }
    // findPath ends at the polygon nearest the goal when it cannot get there. If the goal lies on
    // island C and the result is A, B, the path is partial and its target moves to the closest
    // point on B, keeping it inside the corridor.
    const bool partial = polys[n - 1] != dtPolyRef(targetRef_);
    if (partial) inst->query->closestPointOnPoly(polys[n - 1], target, target, nullptr);
    corridor_->setCorridor(target, polys, n);
    hasPath_ = true;
    pathStatus_ = partial ? NavMeshPathStatus::PathPartial : NavMeshPathStatus::PathComplete;
    return true;
}

// Runs one navigation step. The order matters: the agent is put back on the mesh before planning,
// so the path starts where the object really is, and corners are found before moving because speed
// and arrival depend on them.
void NavMeshAgent::Step(NavigationSystem& system, float dt) {
    Transform& tr = GetTransform();
    const vec3 objPos = tr.Position();
    if (!IsFinite(objPos)) {
        if (!loggedBadPosition_) {
            Log::Warning(Str("NavMeshAgent on '", GetGameObject()->name,
                             "': the object's position is not finite; agent skipped"));
            loggedBadPosition_ = true;
        }
        return;
    }
    loggedBadPosition_ = false;
    if (!IsFinite(velocity)) {
        Log::Warning(Str("NavMeshAgent on '", GetGameObject()->name,
                         "': velocity was set to a non-finite value; reset to zero"));
        velocity = vec3{0.0f};
    }

    auto inst = instance_.lock();
    if (onNavMesh_ && !inst) {
        // Its navigation data was removed: off the mesh, quietly (it still finds new data later).
        Detach();
        // Silences the warning in Place, which may run just below in this same step.
        loggedOffMesh_ = true;
    }
    // Written as a negated <= so that a non-finite lastWritten_ counts as moved.
    const bool movedByOthers = updatePosition && !(glm::length(objPos - lastWritten_) <= kExternalMoveEpsilon);
    if (!onNavMesh_) {
        if (placementVersion_ == system.Version() && !movedByOthers) return;
        if (!Place(system, objPos - kUp * baseOffset, true)) return;
        inst = instance_.lock();
    } else if (movedByOthers) {
        // Someone moved the object (a teleport): go on from there, keeping the destination.
        const bool hadGoal = (hasPath_ || pathPending_) && targetRef_;
        // Copied now because Place overwrites destination_ with the agent's own position.
        const vec3 goal = destination_;
        if (!Place(system, objPos - kUp * baseOffset, true)) return;
        inst = instance_.lock();
        if (hadGoal) SetDestination(goal);
    }
    NavMeshInstanceState& mesh = *inst;
    const dtQueryFilter filter = MakeNavFilter(kNavMeshAllAreas);

    if (pathPending_) PlanPath();

    vec3 pos = V(corridor_->getPos());
    float corners[kSteerCorners * 3];
    unsigned char flags[kSteerCorners];
    dtPolyRef cornerPolys[kSteerCorners];
    int ncorners = 0;
    bool endInCorners = false;
    if (hasPath_) {
        ncorners = corridor_->findCorners(corners, flags, cornerPolys, kSteerCorners, mesh.query, &filter);
        // No corners means the agent is already at the target. Without the end flag the list stops
        // short of the goal, and its length would understate the distance.
        endInCorners = ncorners == 0 || (flags[ncorners - 1] & DT_STRAIGHTPATH_END);
        if (endInCorners) {
            remainingDistance_ = PathLength(pos, corners, ncorners);
        } else {
            CornerScratch& s = FullCorners();
            const int n = corridor_->findCorners(s.verts, s.flags, s.polys, kFullCorners, mesh.query, &filter);
            remainingDistance_ = PathLength(pos, s.verts, n);
        }
    }

    // Desired velocity: towards the next corner at the allowed speed.
    vec3 desired{0.0f};
    if (hasPath_ && ncorners > 0 && !isStopped) {
        const vec3 toCorner = V(corners) - pos;
        const float len = glm::length(toCorner);
        float want = std::max(0.0f, speed);
        if (endInCorners) {
            // Braking caps the speed at sqrt(2 * acceleration * distance left), from which
            // constant deceleration stops at the stopping distance: acceleration 8 with 1 unit
            // left allows 4. Only applied when the end is in sight.
            const float beyondStop = remainingDistance_ - stoppingDistance;
            if (stoppingDistance > 0.0f && beyondStop <= 0.0f)
                want = 0.0f;
            else if (autoBraking)
                want = std::min(want, std::sqrt(2.0f * std::max(acceleration, 0.0f) * std::max(beyondStop, 0.0f)));
        }
        if (len > 1e-6f) desired = toCorner / len * want;
    }
    desiredVelocity_ = mesh.DirectionToWorld(desired);

    // Starts from the public field, so a velocity set from outside carries into this step.
    vec3 vel = mesh.DirectionToLocal(velocity);
    vel = MoveTowards(vel, desired, std::max(acceleration, 0.0f) * dt);
    const vec3 step = vel * dt;

    bool arrived = false;
    vec3 newPos = pos + step;
    if (hasPath_ && endInCorners) {
        const vec3 end = ncorners > 0 ? V(&corners[(ncorners - 1) * 3]) : V(corridor_->getTarget());
        // Snaps to the end when this step would reach it, with a small tolerance: a step of 0.1
        // with 0.05 left lands on the goal instead of passing it. A stopped agent does not arrive
        // this way.
        if (ncorners == 0 || (ncorners == 1 && !isStopped && glm::length(step) + 1e-4f >= glm::length(end - pos))) {
            newPos = end;
            arrived = true;
        }
    }
    if (newPos != pos) corridor_->movePosition(&newPos.x, mesh.query, &filter);
    // Read back because movePosition keeps the agent on the mesh, so it may end short of newPos.
    const vec3 moved = V(corridor_->getPos());
    if (arrived) {
        hasPath_ = false;
        remainingDistance_ = 0.0f;
        vel = vec3{0.0f};
        desiredVelocity_ = vec3{0.0f};
        // With no target polygon, a later teleport does not send the agent back to a goal it has
        // reached.
        targetRef_ = 0;
    } else if (hasPath_) {
        remainingDistance_ = std::max(0.0f, remainingDistance_ - glm::length(moved - pos));
    }
    // The velocity is what the agent really did (walls stop it), not what it tried.
    if (dt > 0.0f && !arrived) vel = (moved - pos) / dt;
    velocity = mesh.DirectionToWorld(vel);
    nextPosition_ = mesh.ToWorld(moved);
    if (hasPath_ && ncorners > 0)
        steeringTarget_ = mesh.ToWorld(V(corners));
    else
        steeringTarget_ = nextPosition_;

    WriteTransform(dt);
}

void NavMeshAgent::WriteTransform(float dt) {
    Transform& tr = GetTransform();
    auto inst = instance_.lock();
    const vec3 up = inst ? inst->DirectionToWorld(kUp) : kUp;
    if (updatePosition) {
        const vec3 objPos = nextPosition_ + up * baseOffset;
        tr.SetPosition(objPos);
        // Remembered so the next Step does not take the agent's own move for someone else's.
        lastWritten_ = objPos;
    }
    if (updateRotation && dt > 0.0f) {
        // Only the horizontal heading counts, so slopes do not tilt the object. Below the
        // threshold the rotation is left alone, as normalizing a zero vector has no valid result.
        const vec3 flat{velocity.x, 0.0f, velocity.z};
        if (glm::length(flat) > 1e-3f)
            tr.SetRotation(
                RotateTowards(tr.Rotation(), LookRotation(glm::normalize(flat)), std::max(angularSpeed, 0.0f) * dt));
    }
}

}  // namespace hideout
