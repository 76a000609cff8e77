/*
 * Raises a player controller's speed multiplier, holds it, then eases it back with a tween. A
 * sequence covers the raise and the hold, but it finishes once the tween has started, so the run
 * stays open until the tween completes. Stop can therefore arrive in either stage, and the run's
 * undo handles both.
 */
#include "game/boosters/speed_booster.h"

#include <memory>

#include "engine/core/game_object.h"
#include "engine/core/tween_manager.h"
#include "game/characters/character.h"
#include "game/characters/player_controller.h"
#include "game/characters/speed_boost_effect.h"

namespace hideout {

void SpeedBooster::ApplyTo(Character& character, BoosterSource source) {
    if (auto* controller = character.GetGameObject()->GetComponent<PlayerController>())
        StartSequence(BoostSpeed(controller, duration, source));
}

Sequence SpeedBooster::BoostSpeed(PlayerController* target, float second, BoosterSource source) {
    if (!target) co_return;
    Ref<PlayerController> controller(target);
    Character* character = target->Steered();
    Ref<SpeedBoostEffect> effect(character ? character->SpeedTrails() : nullptr);
    if (SpeedBoostEffect* e = effect.Get()) e->SetEnabled(true);
    const float base = target->speedMultiplier;
    target->SetSpeedMultiplier(base * boostValue);
    // Filled in when the slow-down begins; a stop before or during it kills it and sets the
    // multiplier straight back to where it was.
    auto slowdown = std::make_shared<Tween>();
    // The closure shares the tween handle through a pointer because the run is registered before
    // the slow-down exists.
    const BoosterRuns::Id run = runs_.Start(Kind(), character, source, [controller, effect, base, slowdown] {
        // Killed before the multiplier is reset; otherwise its next step would overwrite the
        // restored value.
        if (slowdown->IsActive()) slowdown->Kill();
        if (PlayerController* c = controller.Get()) c->SetSpeedMultiplier(base);
        if (SpeedBoostEffect* e = effect.Get()) e->SetEnabled(false);
    });
    // The slow-down is part of the total time: with the default 15 s, the full boost holds for 13
    // s and eases back over 2 s.
    co_await Wait(second - kSlowdown);
    PlayerController* c = controller.Get();
    // With the controller gone no tween will start to end the run, so it is ended here.
    if (!c) {
        runs_.End(run);
        co_return;
    }
    *slowdown = TweenManager::Of(GetWorld())
                    .Value(c->speedMultiplier, base, kSlowdown,
                           [controller, effect](float value) {
                               if (PlayerController* live = controller.Get()) live->SetSpeedMultiplier(value);
                               // Runs with each tween step, so the trails go as soon as the easing
                               // begins.
                               if (SpeedBoostEffect* e = effect.Get()) e->SetEnabled(false);
                           })
                    .SetTarget(c);
    tweenSlowdown = *slowdown;
    // The tween's callback reaches the booster through a Ref, in case the component is gone by
    // then.
    Ref<SpeedBooster> self(this);
    slowdown->OnComplete([self, run] {
        if (SpeedBooster* booster = self.Get()) booster->runs_.End(run);
    });
}

void SpeedBooster::Stop() {
    StopAllSequences();
    runs_.EndAll();
}

}  // namespace hideout
