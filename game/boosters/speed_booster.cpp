#include "game/boosters/speed_booster.h"

#include "engine/core/game_object.h"
#include "engine/core/tween_manager.h"
#include "game/boosters/speed_boost_effect.h"
#include "game/characters/hider.h"
#include "game/characters/hider_player_controller.h"
#include "game/characters/seeker.h"
#include "game/paint/moving_effect.h"
#include "game/characters/seeker_player_controler.h"


namespace hideout {

namespace {

// The hider's trails sit on its moving-effect object; the seeker may carry them on its root.
SpeedBoostEffect* FindEffect(HiderPlayerController* controller) {
    Hider* hider = controller->hider.Get();
    if (!hider) return nullptr;
    if (MovingEffect* moving = hider->movingEffect.Get()) return moving->GetGameObject()->GetComponent<SpeedBoostEffect>();
    return hider->GetGameObject()->GetComponentInChildren<SpeedBoostEffect>(true);
}

SpeedBoostEffect* FindEffect(SeekerPlayerControler* controller) {
    Seeker* seeker = controller->seeker.Get();
    return seeker ? seeker->GetGameObject()->GetComponent<SpeedBoostEffect>() : nullptr;
}

Character* TargetOf(HiderPlayerController* c) { return c->hider.Get(); }
Character* TargetOf(SeekerPlayerControler* c) { return c->seeker.Get(); }

}  // namespace

void SpeedBooster::SetTarget(HiderPlayerController* controller, BoosterSource source) {
    if (controller) StartSequence(BoostSpeed(controller, duration, source));
}

void SpeedBooster::SetTarget(SeekerPlayerControler* controller, BoosterSource source) {
    if (controller) StartSequence(BoostSpeed(controller, duration, source));
}

Sequence SpeedBooster::BoostSpeed(HiderPlayerController* controller, float second, BoosterSource source) {
    return Boost(controller, second, source);
}

Sequence SpeedBooster::BoostSpeed(SeekerPlayerControler* controller, float second, BoosterSource source) {
    return Boost(controller, second, source);
}

template <class Controller>
Sequence SpeedBooster::Boost(Controller* target, float second, BoosterSource source) {
    Ref<Controller> controller(target);
    Ref<SpeedBoostEffect> effect(FindEffect(target));
    if (SpeedBoostEffect* e = effect.Get()) e->SetEnabled(true);
    const float base = target->speedMultiplier;
    target->SetSpeedMultiplier(base * boostValue);
    TraceBooster("speed", TargetOf(target), source, "start");
    co_await Wait(second - kSlowdown);
    Controller* c = controller.Get();
    if (!c) co_return;
    tweenSlowdown = TweenManager::Of(GetWorld())
                        .Value(c->speedMultiplier, base, kSlowdown,
                               [controller, effect](float value) {
                                   if (Controller* live = controller.Get()) live->SetSpeedMultiplier(value);
                                   if (SpeedBoostEffect* e = effect.Get()) e->SetEnabled(false);
                               })
                        .SetTarget(c);
    Ref<Character> who(TargetOf(c));
    tweenSlowdown.OnComplete([who, source] { TraceBooster("speed", who.Get(), source, "end"); });
}

void SpeedBooster::Stop() {
    StopAllSequences();
    if (tweenSlowdown.IsActive()) tweenSlowdown.Kill();
}

}  // namespace hideout
