/*
 * Keeps the play's player and computer-driven units and turns catches, rescues, coins and noises
 * into events for listeners. An enemy's controller lives in the list from CreateEnemy until it is
 * caught, so being in the list is what marks it as catchable. A rescue makes a new controller for
 * the same unit. The caught and rescued counts follow these two paths, and Dispose returns
 * everything to the starting state.
 */
#include "game/alternative/units/game_manager.h"

#include <algorithm>

#include "engine/core/trace.h"
#include "game/alternative/config/game_config.h"
#include "game/alternative/core/context.h"
#include "game/alternative/core/injector.h"
#include "game/alternative/core/log.h"
#include "game/alternative/units/enemy_controller.h"
#include "game/alternative/units/player_controller.h"
#include "game/alternative/units/unit_view.h"

namespace hideout::alt {

GameManager::GameManager() = default;

GameManager::~GameManager() { Dispose(); }

UnitView* GameManager::PlayerUnit() const { return _player ? _player->View() : nullptr; }

void GameManager::CreatePlayer(UnitView* unit, bool isVictim) {
    auto context = _context.lock();
    if (!unit || !context) {
        Log::Error("GameManager: CreatePlayer without a unit or a context; no player");
        return;
    }
    // A former player's controller is ended before it is replaced, so two never drive units at
    // once.
    if (_player) _player->Dispose();
    _player = PlayerController::Create(context, unit);
    if (_injector) _injector->Inject(_player.get());
    _player->Live(isVictim);
}

void GameManager::CreateEnemy(UnitView* unit, bool isVictim) {
    auto context = _context.lock();
    if (!unit || !context) {
        Log::Error("GameManager: CreateEnemy without a unit or a context; no enemy");
        return;
    }
    auto enemy = EnemyController::Create(unit, context);
    // Injection must precede Live, which reads the agent's speeds from the injected configuration.
    if (_injector) _injector->Inject(enemy.get());
    _enemies.push_back(enemy);
    enemy->Live(isVictim);
}

bool GameManager::Kill(UnitView* unit) {
    if (!unit || decided_) return false;
    const bool isPlayer = _player && _player->View() == unit;
    auto enemy = std::find_if(_enemies.begin(), _enemies.end(),
                              [unit](const std::shared_ptr<EnemyController>& e) { return e->View() == unit; });
    // Refuses a second catch of the same unit: the player by its died flag, an enemy because its
    // first catch took it off the list.
    if (isPlayer ? _player->IsDied() : enemy == _enemies.end()) return false;
    // Listeners run before the count rises and before the unit dies, so they still see it as
    // uncaught.
    _unitKilled.Invoke(unit);
    ++caught_;
    if (isPlayer) {
        _player->Kill();
    } else {
        // Looked up again: a listener may have changed the list.
        enemy = std::find_if(_enemies.begin(), _enemies.end(),
                             [unit](const std::shared_ptr<EnemyController>& e) { return e->View() == unit; });
        if (enemy != _enemies.end()) {
            std::shared_ptr<EnemyController> caught = *enemy;  // alive through its own Kill
            _enemies.erase(enemy);
            caught->Kill();
        }
    }
    if (Trace::Enabled())
        Trace::Emit("alt_caught", {{"unit", unit->index}, {"player", isPlayer}, {"count", caught_}});
    return true;
}

bool GameManager::Rescue(UnitView* unit, UnitView* by) {
    // Only a dead unit can be rescued, and the player never is.
    if (!unit || decided_ || !unit->IsDied()) return false;
    if (_player && _player->View() == unit) return false;
    _unitRescued.Invoke(unit);
    // Read before CreateEnemy, whose Live call makes the unit visible; restoring it keeps a hidden
    // unit hidden.
    const bool visible = unit->IsVisible();
    CreateEnemy(unit, true);
    unit->SetIsVisible(visible);
    // With 2 caught and 0 rescued, a rescue leaves 1 and 1; the floor keeps the count from going
    // negative.
    caught_ = std::max(0, caught_ - 1);
    ++rescued_;
    if (Trace::Enabled())
        Trace::Emit("alt_released", {{"unit", unit->index}, {"by", by ? by->index : -1}, {"count", caught_}});
    return true;
}

void GameManager::CollectCoin(UnitView* unit, int value) { _coinsCollected.Invoke(unit, value); }

void GameManager::FireSound(const vec3& position, std::string_view cause, bool traced) {
    // `traced` only governs the trace entry; listeners hear the noise either way.
    if (traced && Trace::Enabled()) Trace::Emit("alt_noise", {{"x", position.x}, {"z", position.z}, {"cause", cause}});
    _unitSound.Invoke(position);
}

void GameManager::Dispose() {
    // Moved out first: a controller's end must not see the list it is being taken out of.
    std::vector<std::shared_ptr<EnemyController>> enemies;
    enemies.swap(_enemies);
    for (const auto& e : enemies) e->Dispose();
    if (_player) _player->Dispose();
    _player.reset();
    // Counts and the decided flag are cleared too, so Kill and Rescue work again for units created
    // afterwards.
    caught_ = rescued_ = 0;
    decided_ = false;
}

}  // namespace hideout::alt
