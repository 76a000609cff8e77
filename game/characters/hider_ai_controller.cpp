/*
 * Cycles a computer hider between walking to a hiding point and standing idle for a random time.
 * Update picks its branch from the hider's own state, so a caught hider runs neither. SetUp
 * subscribes to the hider's catch and release events, which stop the agent and send it off again,
 * and OnDestroy removes the same callbacks.
 */
#include "game/characters/hider_ai_controller.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/navigation/nav_mesh_agent.h"
#include "game/characters/hider.h"

namespace hideout {

void HiderAIController::SetUp(Hider* hiderToDrive, NavMeshAgent* mna) {
    hider = hiderToDrive;
    Attach(hiderToDrive, mna);
    // Kept because a catch sets the agent's speed to zero; OnGetReleased restores it from here.
    if (mna) agentSpeed = mna->speed;
    if (!hiderToDrive) return;
    hiderToDrive->OnGetCaught.Add(Callback<Hider*>::Member(this, &HiderAIController::OnGetCaught));
    hiderToDrive->OnGetReleased.Add(Callback<Hider*, Hider*>::Member(this, &HiderAIController::OnGetReleased));
    hiderToDrive->ToIdleState();
}

Character* HiderAIController::Driven() const { return hider.Get(); }

void HiderAIController::OnDestroy() {
    AIController::OnDestroy();
    Hider* h = hider.Get();
    if (!h) return;
    h->OnGetCaught.Remove(Callback<Hider*>::Member(this, &HiderAIController::OnGetCaught));
    h->OnGetReleased.Remove(Callback<Hider*, Hider*>::Member(this, &HiderAIController::OnGetReleased));
}

void HiderAIController::OnStartGame() {
    isPlaying = true;
    Hide();
}

void HiderAIController::OnStopGame() {
    isPlaying = false;
    // Stopping the game halts the agent just as a catch does; the handler ignores its argument, so
    // null is fine.
    OnGetCaught(nullptr);
}

void HiderAIController::OnGetCaught(Hider*) {
    // Frozen where it stands, its speed gone until it is freed.
    StopAgent();
    if (NavMeshAgent* a = navAgent.Get()) a->speed = 0.0f;
}

void HiderAIController::OnGetReleased(Hider*, Hider*) {
    // The hider is already Idle when it raises this event, and Hide puts it back into Move with a
    // new destination.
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
    vec3 position;
    if (!NextHidingPoint(position, "HiderAIController: no hiding points in the level; the hider stays where it is"))
        return;
    if (NavMeshAgent* a = navAgent.Get()) a->SetDestination(position);
}

void HiderAIController::ToIdleState() {
    if (Hider* h = hider.Get()) h->ToIdleState();
    // The wait is drawn afresh for each stop, between 1 and 5 seconds, and Update counts it down.
    idleTime = GetWorld().random.Range(1.0f, 5.0f);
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
