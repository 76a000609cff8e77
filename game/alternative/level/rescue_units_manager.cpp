/*
 * Frees caught units that another unit touches, by polling physics from the timer's post tick
 * between Show and Hide. Show sizes the table of rescue times to the level's units and reads the
 * layer mask, and OnPostTick relies on both. The decision is left to the game manager: coins and
 * sound follow only when it accepts the rescue.
 */
#include "game/alternative/level/rescue_units_manager.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "game/alternative/config/game_config.h"
#include "game/alternative/core/layer_utils.h"
#include "game/alternative/core/timer.h"
#include "game/alternative/units/game_manager.h"
#include "game/alternative/units/unit_view.h"

namespace hideout::alt {

void RescueUnitsManager::Show() {
    const LevelView* level = _view.Get();
    _lastRescueTime.assign(level ? level->units.size() : 0, 0.0);
    _victimLayerMask = LayerUtils::GetVictimLayerMask();
    if (_timer) _timer->POST_TICK().Add(Callback<>::Member(this, &RescueUnitsManager::OnPostTick));
}

void RescueUnitsManager::Hide() {
    if (_timer) _timer->POST_TICK().Remove(Callback<>::Member(this, &RescueUnitsManager::OnPostTick));
}

void RescueUnitsManager::OnPostTick() {
    LevelView* level = _view.Get();
    auto manager = _gameManager.lock();
    if (!level || !manager || level->GetWorld().time.frameCount % 2 == 0) return;
    const double reload = _config ? _config->GetValue(GameParam::RescueReloadDuration) : 0.0;
    const int reward = _config ? int(_config->GetValue(GameParam::CoinsByRescue)) : 0;
    const double now = Timer::GameTime();
    Physics& physics = Physics::Get(level->GetWorld());
    for (size_t i = 0; i < level->units.size() && i < _lastRescueTime.size(); ++i) {
        UnitView* unit = level->units[i].Get();
        // With a reload of 3 s, a unit freed at 10 s is passed over at 12.5 s (2.5 < 3) and can be
        // freed again from 13 s.
        if (!unit || !unit->IsDied() || now - _lastRescueTime[i] < reload) continue;
        const vec3 at = unit->GetTransform().Position();
        const int n = physics.OverlapSphereNonAlloc(at, unit->Radius(), found_, _victimLayerMask);
        UnitView* rescuer = nullptr;
        for (int k = 0; k < n && !rescuer; ++k) rescuer = found_[size_t(k)]->GetGameObject()->GetComponent<UnitView>();
        if (!rescuer) continue;
        // Stamped before the manager answers, so a refused rescue also waits out the reload before
        // the next try.
        _lastRescueTime[i] = now;
        if (!manager->Rescue(unit, rescuer)) continue;
        manager->CollectCoin(rescuer, reward);
        manager->FireSound(at, "rescue");
    }
}

}  // namespace hideout::alt
