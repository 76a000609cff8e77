/*
 * Turns animation changes and door pushes into noises sent to GameManager::FireSound. OnPostTick
 * compares a unit's animation with the one stored under the same index as in level->units, so a
 * walk counts once, at the check where it starts. Doors report through COLLISION to
 * OnDoorCollision. Show sizes the stored list and subscribes to both sources; Hide drops both
 * subscriptions and gives the puffs back.
 */
#include "game/alternative/level/hear_steps_manager.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/physics/collider.h"
#include "game/alternative/core/layer_utils.h"
#include "game/alternative/core/timer.h"
#include "game/alternative/level/door_view.h"
#include "game/alternative/units/game_manager.h"
#include "game/alternative/units/unit_view.h"

namespace hideout::alt {

ComponentPoolFactory* HearStepsManager::Pool() const {
    const GameView* view = _gameView.Get();
    return view ? view->stepsEffectPool.Get() : nullptr;
}

void HearStepsManager::Show() {
    const LevelView* level = _view.Get();
    // Because the list starts at Idle, a unit already walking at the first full check counts as
    // having just started. OnPostTick leaves the list alone until there is a player, so a walk
    // begun earlier is heard then if it is still going.
    _animations.assign(level ? level->units.size() : 0, AnimationType::Idle);
    if (level)
        for (const Ref<DoorView>& door : level->doors)
            if (DoorView* d = door.Get())
                d->COLLISION().Add(Callback<Collider*>(this, [this, door](Collider* c) { OnDoorCollision(door.Get(), c); }));
    if (_timer) _timer->POST_TICK().Add(Callback<>::Member(this, &HearStepsManager::OnPostTick));
}

void HearStepsManager::Hide() {
    if (const LevelView* level = _view.Get())
        for (const Ref<DoorView>& door : level->doors)
            if (DoorView* d = door.Get()) d->COLLISION().Remove(Callback<Collider*>(this, [](Collider*) {}));
    if (ComponentPoolFactory* pool = Pool()) pool->ReleaseAllInstances();
    _effects.Clear();
    if (_timer) _timer->POST_TICK().Remove(Callback<>::Member(this, &HearStepsManager::OnPostTick));
}

void HearStepsManager::OnPostTick() {
    const LevelView* level = _view.Get();
    auto manager = _gameManager.lock();
    if (!level || !manager || !manager->Player()) return;
    const UnitView* player = manager->PlayerUnit();
    for (size_t i = 0; i < level->units.size() && i < _animations.size(); ++i) {
        const UnitView* unit = level->units[i].Get();
        if (!unit) continue;
        const AnimationType now = unit->GetAnimationType();
        // Idle, Walk, Walk, Idle, Walk over five checks gives a start at the second and the fifth.
        if (now == AnimationType::Walk && _animations[i] != AnimationType::Walk) {
            if (_isShowEffects && unit != player)
                _effects.Play(Pool(), unit->GetTransform().Position(), vec3(90.0f, unit->Rotation(), 0.0f));
            // Not tied to the player test above: a hider that is the player's own unit is heard
            // too.
            if (unit->IsVictim()) manager->FireSound(unit->GetTransform().Position(), "walk");
        }
        _animations[i] = now;
    }
    _effects.ReleaseDead(Pool());
}

void HearStepsManager::OnDoorCollision(const DoorView* door, Collider* collider) {
    if (!collider || collider->GetGameObject()->Layer() != AltLayer::Victim) return;
    // Heard every step of the push; traced once per push, as a player would count them.
    if (auto manager = _gameManager.lock())
        manager->FireSound(collider->GetTransform().Position(), "door", !door || door->IsNewPush());
}

}  // namespace hideout::alt
