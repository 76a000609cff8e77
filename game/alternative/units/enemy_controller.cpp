/*
 * Ties a unit's view, its navigation agent and a state manager together under a context of the
 * controller's own. Create wires these up, the caller then injects the configuration, and Live
 * sets the unit up and enters the live state; Kill and Dispose both end that state. The view is
 * held by a Ref that is checked at each use, since the unit may go before its controller.
 */
#include "game/alternative/units/enemy_controller.h"

#include "engine/core/game_object.h"
#include "engine/navigation/nav_mesh_agent.h"
#include "game/alternative/config/game_config.h"
#include "game/alternative/core/context.h"
#include "game/alternative/core/injector.h"
#include "game/alternative/core/timer.h"
#include "game/alternative/units/enemy_live_state.h"
#include "game/alternative/units/game_manager.h"
#include "game/alternative/units/unit_view.h"

namespace hideout::alt {

std::shared_ptr<EnemyController> EnemyController::Create(UnitView* view, const std::shared_ptr<Context>& context) {
    std::shared_ptr<EnemyController> controller(new EnemyController());
    controller->_view = Ref<UnitView>(view);
    if (view) view->SetOutline(nullptr);
    const OwnedContext own = CreateOwnedContext(context, controller);
    controller->context_ = own.context;
    controller->_enemyStateManager = std::make_shared<StateManager<EnemyState>>();
    // The manager is filled from the child context's injector, so what it hands on resolves to
    // this controller.
    own.injector->Inject(controller->_enemyStateManager.get());
    return controller;
}

EnemyController::~EnemyController() {
    if (_enemyStateManager) _enemyStateManager->Dispose();
}

vec2 EnemyController::Position() const {
    const UnitView* v = _view.Get();
    return v ? v->Position() : vec2(0.0f);
}

void EnemyController::SetPosition(vec2 position) {
    if (UnitView* v = _view.Get()) v->SetPosition(position);
}

// Reads 0 until _config has been injected, which Create does not do; inject the controller before
// Live, or its agent is given zero speeds.
float EnemyController::Speed() const { return _config ? _config->GetValue(GameParam::EnemySpeed) : 0.0f; }

float EnemyController::RotationSpeed() const { return _config ? _config->GetValue(GameParam::UnitRotateSpeed) : 0.0f; }

void EnemyController::Live(bool isVictim) {
    UnitView* v = _view.Get();
    if (!v) {
        alt::Log::Error("EnemyController: its unit is gone; it cannot live");
        return;
    }
    // The agent is optional: without one the unit still enters its live state.
    if (NavMeshAgent* agent = v->meshAgent.Get()) {
        agent->SetEnabled(true);
        agent->speed = Speed();
        agent->angularSpeed = RotationSpeed();
        agent->acceleration = kAcceleration;
    }
    v->SetIsVictim(isVictim);
    v->SetIsAI(true);
    v->SetIsVisible(true);
    v->Idle();
    _enemyStateManager->SwitchToState(std::make_shared<EnemyLiveState>());
    v->GetGameObject()->name = isVictim ? "Enemy_Victim" : "Enemy";
}

void EnemyController::Kill() {
    // The state ends first, so its node and event handlers are let go before the unit is told to
    // die.
    _enemyStateManager->Dispose();
    if (UnitView* v = _view.Get()) v->Die();
}

void EnemyController::Dispose() { _enemyStateManager->Dispose(); }

UnitView* EnemyController::GetSeenVictim() const {
    const UnitView* v = _view.Get();
    return v ? v->SeenVictimUnit() : nullptr;
}

}  // namespace hideout::alt
