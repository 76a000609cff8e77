/*
 * Ties a unit view to a small state machine: Create() builds the controller with a context of its
 * own, Live() prepares the unit and switches to a fresh PlayerLiveState, and Kill() or Dispose()
 * ends that state. The view is looked up again at each use, so once the unit is gone the queries
 * fall back to a zero position, not died and no victim.
 */
#include "game/alternative/units/player_controller.h"

#include "engine/core/game_object.h"
#include "engine/navigation/nav_mesh_agent.h"
#include "game/alternative/config/game_config.h"
#include "game/alternative/core/context.h"
#include "game/alternative/core/injector.h"
#include "game/alternative/core/timer.h"
#include "game/alternative/level/game_view.h"
#include "game/alternative/units/game_manager.h"
#include "game/alternative/units/player_live_state.h"
#include "game/alternative/units/unit_view.h"

namespace hideout::alt {

std::shared_ptr<PlayerController> PlayerController::Create(const std::shared_ptr<Context>& context, UnitView* player) {
    std::shared_ptr<PlayerController> controller(new PlayerController());
    const OwnedContext own = CreateOwnedContext(context, controller);
    controller->context_ = own.context;
    controller->_view = Ref<UnitView>(player);
    controller->_playerStateManager = std::make_shared<StateManager<PlayerState>>();
    // Injected through the child context's injector rather than the root's, which is what lets the
    // states it starts find this controller.
    own.injector->Inject(controller->_playerStateManager.get());
    if (player) {
        player->GetGameObject()->name = "Player";
        const GameView* view = context ? context->Get<GameView>() : nullptr;
        player->SetOutline(view ? &view->outlineMaterials : nullptr);
    }
    return controller;
}

PlayerController::~PlayerController() {
    if (_playerStateManager) _playerStateManager->Dispose();
}

vec2 PlayerController::Position() const {
    const UnitView* v = _view.Get();
    return v ? v->Position() : vec2(0.0f);
}

bool PlayerController::IsDied() const {
    const UnitView* v = _view.Get();
    return v && v->IsDied();
}

void PlayerController::SetSteered(bool steered) {
    UnitView* v = _view.Get();
    if (!v) return;
    // The agent would otherwise hold the unit on its own path.
    if (NavMeshAgent* agent = v->meshAgent.Get()) agent->SetEnabled(!steered);
}

void PlayerController::Live(bool isVictim) {
    UnitView* v = _view.Get();
    if (!v) {
        alt::Log::Error("PlayerController: its unit is gone; the player cannot live");
        return;
    }
    v->SetIsVictim(isVictim);
    v->SetIsAI(false);
    v->SetIsVisible(true);
    v->Idle();
    SetSteered(true);
    // Switched last, so that the state's first tick finds the layer, the radars and the resting
    // agent already set.
    _playerStateManager->SwitchToState(std::make_shared<PlayerLiveState>());
}

void PlayerController::Kill() {
    // The live state has to end before the unit dies: another tick of it would put Idle or Walk
    // over the "Died" animation.
    _playerStateManager->Dispose();
    if (UnitView* v = _view.Get()) v->Die();
}

void PlayerController::Dispose() { _playerStateManager->Dispose(); }

UnitView* PlayerController::RaycastVictim() const {
    const UnitView* v = _view.Get();
    return v ? v->SeenVictimUnit() : nullptr;
}

}  // namespace hideout::alt
