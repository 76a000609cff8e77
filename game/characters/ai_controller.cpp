/*
 * Shared base for computer-driven characters: attaching links a controller to its nav agent and to
 * the character's play events, and destruction unsubscribes it. In between, it supplies jittered
 * hiding points as destinations, an arrival test and a full stop. Turning is separate, since
 * attaching switches off the agent's own rotation.
 */
#include "game/characters/ai_controller.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/navigation/nav_mesh_agent.h"
#include "game/characters/character.h"
#include "game/common/hide_position_manager.h"

namespace hideout {

namespace {
constexpr float kRadToDeg = 57.29577951308232f;
}

void FaceVelocity(Transform& t, const vec3& velocity, float rate, float dt) {
    const float len = glm::length(velocity);
    if (!(len > 0.0f)) return;
    const vec3 v = velocity / len;
    if (v.x == 0.0f && v.z == 0.0f) return;
    // Yaw is measured from +z towards +x: velocity along +z gives 90 - 90 = 0 degrees, along +x 90
    // - 0 = 90.
    const float heading = 90.0f - std::atan2(v.z, v.x) * kRadToDeg;
    const quat target = glm::angleAxis(glm::radians(heading), kUp);
    t.SetRotation(glm::normalize(glm::slerp(t.Rotation(), target, std::clamp(rate * dt, 0.0f, 1.0f))));
}

void AIController::Attach(Character* character, NavMeshAgent* agent) {
    navAgent = agent;
    if (agent) {
        agent->updateRotation = false;
        agent->radius = 0.1f;
        // Scales the agent's current speed in place, so attach an agent once: a second call would
        // make it 1.44 times the original.
        agent->speed *= 1.2f;
    }
    if (character) character->AddPlayListeners(this);
}

void AIController::OnDestroy() {
    if (Character* c = Driven()) c->RemovePlayListeners(this);
}

bool AIController::NextHidingPoint(vec3& point, const char* noPointsMessage) {
    HidePositionManager* points = HidePositionManager::current.Get();
    if (!points) {
        if (!loggedNoPoints_) Log::Warning(noPointsMessage);
        loggedNoPoints_ = true;
        return false;
    }
    point = points->GetRandomPoint(hidePositionIndex, hidePositionIndex);
    const vec2 offset = GetWorld().random.InsideUnitCircle();
    // Shifts the point by up to one unit on the ground; height stays unchanged.
    point += vec3(offset.x, 0.0f, offset.y);
    return true;
}

bool AIController::Arrived(float slack) const {
    const NavMeshAgent* a = navAgent.Get();
    if (!a) return false;
    if (a->PathPending()) return false;
    if (a->RemainingDistance() > a->stoppingDistance + slack) return false;
    // With a path still held, arrival also needs near standstill: 0.01 is squared speed, so at
    // most 0.1.
    return !a->HasPath() || glm::dot(a->velocity, a->velocity) <= 0.01f;
}

void AIController::StopAgent() {
    if (NavMeshAgent* a = navAgent.Get()) {
        a->velocity = vec3(0.0f);
        a->isStopped = true;
    }
}

}  // namespace hideout
