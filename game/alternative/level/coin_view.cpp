/*
 * Spins a coin and plays its pickup, with the component's enabled flag as the only record of being
 * collected.
 */
#include "game/alternative/level/coin_view.h"

#include "engine/core/transform.h"
#include "engine/core/tween_manager.h"
#include "engine/core/world.h"

namespace hideout::alt {

void CoinView::Update() {
    Transform& t = GetTransform();
    t.SetLocalRotation(t.LocalRotation() * EulerToQuat(vec3(1.0f, 1.0f, 1.0f)));
}

void CoinView::Collect() {
    if (IsCollected()) return;
    SetEnabled(false);
    TweenManager& tweens = TweenManager::Of(GetWorld());
    Transform& t = GetTransform();
    tweens.ShakeScale(t, _shakeScaleDuration, 1.0f, 10, 90.0f, true);
    // Waits for the shake to end: with the defaults it runs from 1.0 to 1.25 s.
    tweens.Scale(t, 0.0f, _hideScaleDuration).SetDelay(_shakeScaleDuration);
}

}  // namespace hideout::alt
