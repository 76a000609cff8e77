#include "game/characters/hider_ai_controller.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/navigation/nav_mesh_agent.h"
#include "game/characters/hider.h"
#include "game/characters/seeker_ai_controller.h"
#include "game/common/hide_position_manager.h"

namespace hideout {

void HiderAIController::SetUp(Hider* hiderToDrive, NavMeshAgent* mna) {
    hider = hiderToDrive;
    navAgent = mna;
    if (mna) {
        mna->updateRotation = false;
        mna->radius = 0.1f;
        mna->speed *= 1.2f;
        agentSpeed = mna->speed;
    }
    if (!hiderToDrive) return;
    hiderToDrive->OnStartGame.Add(Callback<>::Member(this, &HiderAIController::OnStartGame));
    hiderToDrive->OnStopGame.Add(Callback<>::Member(this, &HiderAIController::OnStopGame));
    hiderToDrive->OnGetCaught.Add(Callback<Hider*>::Member(this, &HiderAIController::OnGetCaught));
    hiderToDrive->OnGetReleased.Add(Callback<Hider*, Hider*>::Member(this, &HiderAIController::OnGetReleased));
    hiderToDrive->ToIdleState();
}

void HiderAIController::OnDestroy() {
    Hider* h = hider.Get();
    if (!h) return;
    h->OnStartGame.Remove(Callback<>::Member(this, &HiderAIController::OnStartGame));
    h->OnStopGame.Remove(Callback<>::Member(this, &HiderAIController::OnStopGame));
    h->OnGetCaught.Remove(Callback<Hider*>::Member(this, &HiderAIController::OnGetCaught));
    h->OnGetReleased.Remove(Callback<Hider*, Hider*>::Member(this, &HiderAIController::OnGetReleased));
}

void HiderAIController::OnStartGame() {
    isPlaying = true;
    Hide();
}

void HiderAIController::OnStopGame() {
    isPlaying = false;
    if (NavMeshAgent* a = navAgent.Get()) {
        a->velocity = vec3(0.0f);
        a->speed = 0.0f;
        a->isStopped = true;
    }
}

void HiderAIController::OnGetCaught(Hider*) {
    if (NavMeshAgent* a = navAgent.Get()) {
        a->velocity = vec3(0.0f);
        a->speed = 0.0f;
        a->isStopped = true;
    }
}

void HiderAIController::OnGetReleased(Hider*, Hider*) {
    Hide();
    if (NavMeshAgent* a = navAgent.Get()) {
        a->speed = agentSpeed;
        a->isStopped = false;
    }
}

void HiderAIController::Hide() {
    Hider* h = hider.Get();
    if (!h) return;
    h->ToMoveState();
    HidePositionManager* points = HidePositionManager::current.Get();
    if (!points) {
        if (!loggedNoPoints_)
            Log::Warning("HiderAIController: no hiding points in the level; the hider stays where it is");
        loggedNoPoints_ = true;
        return;
    }
    vec3 position = points->GetRandomPoint(hidePositionIndex, hidePositionIndex);
    const vec2 offset = GetWorld().random.InsideUnitCircle();
    position += vec3(offset.x, 0.0f, offset.y);
    if (NavMeshAgent* a = navAgent.Get()) a->SetDestination(position);
}

void HiderAIController::ToIdleState() {
    if (Hider* h = hider.Get()) h->ToIdleState();
    idleTime = GetWorld().random.Range(1.0f, 5.0f);
}

bool HiderAIController::IsNavAgentReachDestination() const {
    const NavMeshAgent* a = navAgent.Get();
    if (!a) return false;
    if (a->PathPending()) return false;
    if (a->RemainingDistance() > a->stoppingDistance) return false;
    return !a->HasPath() || glm::dot(a->velocity, a->velocity) <= 0.01f;
}

void HiderAIController::Update() {
    if (!isPlaying) return;
    Hider* h = hider.Get();
    if (!h) return;
    const float dt = GetWorld().time.deltaTime;
    if (h->state == Hider::State::Move) {
        if (IsNavAgentReachDestination()) {
            ToIdleState();
        } else if (NavMeshAgent* a = navAgent.Get()) {
            FaceVelocity(h->GetTransform(), a->velocity, 25.0f, dt);
        }
    } else if (h->state == Hider::State::Idle) {
        idleTime -= dt;
        if (idleTime < 0.0f) Hide();
    }
}

}  // namespace hideout
