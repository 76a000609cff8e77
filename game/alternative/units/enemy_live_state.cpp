/*
 * Runs one unit's behaviour from events: NodeEntered supplies the current node, the timer's late
 * tick catches victims and advances that node, and UNIT_SOUND updates the controller's last heard
 * position. Initialize and Dispose add and remove the same three handlers, with live_ telling
 * whether they are attached.
 */
#include "game/alternative/units/enemy_live_state.h"

#include "game/alternative/core/injector.h"
#include "game/alternative/core/log.h"
#include "game/alternative/core/timer.h"
#include "game/alternative/units/enemy_controller.h"
#include "game/alternative/units/game_manager.h"
#include "game/alternative/units/nodes/node.h"
#include "game/alternative/units/unit_view.h"

namespace hideout::alt {

bool EnemyLiveState::Hears(vec2 unit, const vec2* last, vec2 noise) {
    // Both distances are taken from where the unit stands now. At (0, 0) with the last noise at
    // (3, 4), 5 away, one at (0, 4) replaces it and one at (5, 0) does not, a tie keeping the
    // older.
    return !last || glm::distance(unit, noise) < glm::distance(unit, *last);
}

void EnemyLiveState::Initialize() {
    auto controller = _enemyController.lock();
    UnitView* unit = controller ? controller->View() : nullptr;
    if (!unit) {
        Log::Error("EnemyLiveState: the unit is missing; it does not live");
        return;
    }
    // Set only once a unit is found, so Dispose after a failed start does nothing.
    live_ = true;
    unit->RestartNodes();
    unit->NodeEntered().Add(Callback<Node*>::Member(this, &EnemyLiveState::OnNodeEntered));
    if (_timer) _timer->POST_TICK().Add(Callback<>::Member(this, &EnemyLiveState::OnPostTick));
    if (auto manager = _gameManager.lock())
        manager->UNIT_SOUND().Add(Callback<vec3>::Member(this, &EnemyLiveState::OnHearUnit));
}

void EnemyLiveState::Dispose() {
    if (!live_) return;
    live_ = false;
    DisposeNode();
    auto controller = _enemyController.lock();
    if (UnitView* unit = controller ? controller->View() : nullptr)
        unit->NodeEntered().Remove(Callback<Node*>::Member(this, &EnemyLiveState::OnNodeEntered));
    if (_timer) _timer->POST_TICK().Remove(Callback<>::Member(this, &EnemyLiveState::OnPostTick));
    if (auto manager = _gameManager.lock())
        manager->UNIT_SOUND().Remove(Callback<vec3>::Member(this, &EnemyLiveState::OnHearUnit));
}

// The lock is dropped on return, so the pointer lasts only while the behaviour controller keeps
// the node.
Node* EnemyLiveState::CurrentNode() const { return static_cast<Node*>(_currentNode.lock().get()); }

void EnemyLiveState::DisposeNode() {
    Node* node = CurrentNode();
    // Cleared before the node is disposed, so a call coming back in here finds no node to dispose
    // twice.
    _currentNode.reset();
    if (node) node->Dispose();
}

void EnemyLiveState::OnNodeEntered(Node* node) {
    DisposeNode();
    if (!node) return;
    _currentNode = node->Handle();
    if (_injector) node->InjectWith(*_injector);
}

void EnemyLiveState::OnPostTick() {
    auto controller = _enemyController.lock();
    if (!controller) return;
    if (UnitView* seen = controller->GetSeenVictim())
        if (auto manager = _gameManager.lock()) manager->Kill(seen);
    // The catch may have ended this state (the play's last catch does not, but stay safe).
    if (!live_) return;
    Node* node = CurrentNode();
    if (!node) return;
    // A completed node is disposed instead of processed; later ticks then find none and return
    // until NodeEntered brings the next.
    if (!node->IsCompleted())
        node->Process();
    else
        DisposeNode();
}

void EnemyLiveState::OnHearUnit(vec3 position) {
    auto controller = _enemyController.lock();
    const UnitView* unit = controller ? controller->View() : nullptr;
    if (!unit || unit->IsVictim()) return;
    const vec2 noise(position.x, position.z);
    const auto& last = controller->LastHeardVictim();
    if (Hears(unit->Position(), last ? &*last : nullptr, noise)) controller->SetLastHeardVictim(noise);
}

}  // namespace hideout::alt
