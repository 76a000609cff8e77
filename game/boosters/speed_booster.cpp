#include "game/boosters/speed_booster.h"

#include <memory>

#include "engine/core/game_object.h"
#include "engine/core/tween_manager.h"
#include "game/characters/hider.h"
#include "game/characters/hider_player_controller.h"
#include "game/characters/seeker.h"
#include "game/characters/seeker_player_controller.h"
#include "game/characters/speed_boost_effect.h"
#include "game/paint/moving_effect.h"

namespace hideout {

namespace {

// The hider's trails sit on its moving-effect object; the seeker may carry them on its root.
SpeedBoostEffect* FindEffect(HiderPlayerController* controller) {
    Hider* hider = controller->hider.Get();
    if (!hider) return nullptr;
    if (MovingEffect* moving = hider->movingEffect.Get())
        return moving->GetGameObject()->GetComponent<SpeedBoostEffect>();
    return hider->GetGameObject()->GetComponentInChildren<SpeedBoostEffect>(true);
}

SpeedBoostEffect* FindEffect(SeekerPlayerController* controller) {
    Seeker* seeker = controller->seeker.Get();
    return seeker ? seeker->GetGameObject()->GetComponent<SpeedBoostEffect>() : nullptr;
}

Character* TargetOf(HiderPlayerController* c) { return c->hider.Get(); }
Character* TargetOf(SeekerPlayerController* c) { return c->seeker.Get(); }

}  // namespace

void SpeedBooster::SetTarget(HiderPlayerController* controller, BoosterSource source) {
    if (controller) StartSequence(BoostSpeed(controller, duration, source));
}

void SpeedBooster::SetTarget(SeekerPlayerController* controller, BoosterSource source) {
    if (controller) StartSequence(BoostSpeed(controller, duration, source));
}

Sequence SpeedBooster::BoostSpeed(HiderPlayerController* controller, float second, BoosterSource source) {
    return Boost(controller, second, source);
}

Sequence SpeedBooster::BoostSpeed(SeekerPlayerController* controller, float second, BoosterSource source) {
    return Boost(controller, second, source);
}

template <class Controller>
Sequence SpeedBooster::Boost(Controller* target, float second, BoosterSource source) {
    if (!target) co_return;
    Ref<Controller> controller(target);
    Ref<SpeedBoostEffect> effect(FindEffect(target));
    if (SpeedBoostEffect* e = effect.Get()) e->SetEnabled(true);
    const float base = target->speedMultiplier;
    target->SetSpeedMultiplier(base * boostValue);
    // Filled in when the slow-down begins; a stop before or during it kills it and sets the
    // multiplier straight back to where it was.
    auto slowdown = std::make_shared<Tween>();
    const BoosterRuns::Id run = runs_.Start("speed", TargetOf(target), source, [controller, effect, base, slowdown] {
        if (slowdown->IsActive()) slowdown->Kill();
        if (Controller* c = controller.Get()) c->SetSpeedMultiplier(base);
        if (SpeedBoostEffect* e = effect.Get()) e->SetEnabled(false);
    });
    co_await Wait(second - kSlowdown);
    Controller* c = controller.Get();
    if (!c) {
        runs_.End(run);
        co_return;
    }
    *slowdown = TweenManager::Of(GetWorld())
                    .Value(c->speedMultiplier, base, kSlowdown,
                           [controller, effect](float value) {
                               if (Controller* live = controller.Get()) live->SetSpeedMultiplier(value);
                               if (SpeedBoostEffect* e = effect.Get()) e->SetEnabled(false);
                           })
                    .SetTarget(c);
    tweenSlowdown = *slowdown;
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
