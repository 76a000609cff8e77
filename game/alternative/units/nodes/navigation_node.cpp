/*
 * Carries a walk from entry to disposal: Enter keeps the unit's agent and sends it to the
 * subclass's Destination, Process lets Steer redirect it before testing arrival, and Dispose stops
 * it. The controller is held weakly and locked anew in each step, so Process does nothing once it
 * is gone.
 */
#include "game/alternative/units/nodes/navigation_node.h"

#include "engine/core/transform.h"
#include "engine/navigation/nav_mesh_agent.h"
#include "game/alternative/units/enemy_controller.h"
#include "game/alternative/units/unit_view.h"

namespace hideout::alt {

void NavigationNode::Enter() {
    auto controller = _enemyController.lock();
    UnitView* unit = controller ? controller->View() : nullptr;
    if (!unit) return;
    _meshAgent = unit->meshAgent;
    const std::optional<vec3> target = Destination(*controller);
    GoTo(target ? *target : unit->GetTransform().Position());
    unit->Walk();
}

bool NavigationNode::GoTo(const vec3& target) {
    NavMeshAgent* agent = _meshAgent.Get();
    if (!agent) return false;
    // A destination the agent cannot plan for drops the old path, so the node does not wait on it.
    if (!agent->SetDestination(target)) agent->ResetPath();
    agent->isStopped = false;
    return true;
}

bool NavigationNode::Arrived() const {
    const NavMeshAgent* agent = _meshAgent.Get();
    // A missing agent counts as arrived, so the graph moves on instead of waiting forever. The
    // remaining distance is consulted only once the path is planned.
    return !agent || (!agent->PathPending() && agent->RemainingDistance() <= 0.0f);
}

void NavigationNode::Process() {
    auto controller = _enemyController.lock();
    if (!controller) return;
    Steer(*controller);
    if (Arrived()) NextNode();
}

void NavigationNode::Dispose() {
    // Stopping the agent needs no controller, so it happens even when the controller has already
    // gone.
    if (NavMeshAgent* agent = _meshAgent.Get()) agent->isStopped = true;
    _meshAgent.Reset();
    auto controller = _enemyController.lock();
    if (UnitView* unit = controller ? controller->View() : nullptr) unit->Idle();
}

}  // namespace hideout::alt
