/*
 * Between Show and Hide, the game manager's events drive the cages. A kill takes a cage from the
 * pool, hangs it on the unit and records the pair; a rescue looks up the pair, releases the cage
 * and drops the record. The records are what ties a cage to its unit, so both handlers keep them
 * in step with the pool.
 */
#include "game/alternative/level/cages_manager.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "game/alternative/core/log.h"
#include "game/alternative/units/game_manager.h"
#include "game/alternative/units/unit_view.h"

namespace hideout::alt {

ComponentPoolFactory* CagesManager::Pool() const {
    const GameView* view = _view.Get();
    return view ? view->cagesPool.Get() : nullptr;
}

void CagesManager::Show() {
    if (auto manager = _gameManager.lock()) {
        manager->UNIT_KILLED().Add(Callback<UnitView*>::Member(this, &CagesManager::OnUnitKilled));
        manager->UNIT_RESCUED().Add(Callback<UnitView*>::Member(this, &CagesManager::OnUnitRescued));
    }
}

void CagesManager::Hide() {
    _cagesMap.clear();
    // The pool is reached through the view, which Unmediate resets only after Hide returns.
    if (ComponentPoolFactory* pool = Pool()) pool->ReleaseAllInstances();
    if (auto manager = _gameManager.lock()) {
        manager->UNIT_KILLED().Remove(Callback<UnitView*>::Member(this, &CagesManager::OnUnitKilled));
        manager->UNIT_RESCUED().Remove(Callback<UnitView*>::Member(this, &CagesManager::OnUnitRescued));
    }
}

Transform* CagesManager::CageOf(const UnitView* unit) const {
    for (const Cage& c : _cagesMap)
        if (c.unit.Get() == unit) return c.cage ? &c.cage->GetTransform() : nullptr;
    return nullptr;
}

void CagesManager::OnUnitKilled(UnitView* unit) {
    ComponentPoolFactory* pool = Pool();
    if (!unit || !pool) return;
    OnUnitRescued(unit);  // a cage it still had goes back first
    Transform* cage = pool->Get<Transform>();
    if (!cage) {
        Log::Warning(Str("CagesManager: no cage for '", unit->GetGameObject()->name, "'"));
        return;
    }
    // A pooled cage may still carry its last placement, so the local position, rotation and scale
    // are all reset under the new parent.
    cage->SetParent(&unit->GetTransform(), false);
    cage->SetLocalPosition(vec3(0.0f));
    cage->SetLocalRotation(quat(1.0f, 0.0f, 0.0f, 0.0f));
    cage->SetLocalScale(vec3(1.0f));
    _cagesMap.push_back({Ref<UnitView>(unit), Ref<GameObject>(cage->GetGameObject())});
}

void CagesManager::OnUnitRescued(UnitView* unit) {
    auto it = std::find_if(_cagesMap.begin(), _cagesMap.end(), [unit](const Cage& c) { return c.unit.Get() == unit; });
    if (it == _cagesMap.end()) return;
    if (ComponentPoolFactory* pool = Pool())
        if (GameObject* cage = it->cage.Get()) pool->Release(cage);
    // The record goes even if the pool or the cage no longer exists, so CageOf stops finding it.
    _cagesMap.erase(it);
}

}  // namespace hideout::alt
