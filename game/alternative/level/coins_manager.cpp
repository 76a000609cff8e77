/*
 * Polls for pickups: once Show has subscribed to the timer, OnPostTick runs a sphere overlap round
 * the coins still enabled and turns the colliders found into units. The first unit found disables
 * the coin and starts the burst, while GameManager is told of the credit and the noise. Hide drops
 * the subscription and gives the effects back.
 */
#include "game/alternative/level/coins_manager.h"

#include "engine/core/game_object.h"
#include "engine/core/trace.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "game/alternative/config/game_config.h"
#include "game/alternative/core/layer_utils.h"
#include "game/alternative/core/timer.h"
#include "game/alternative/level/coin_view.h"
#include "game/alternative/units/game_manager.h"
#include "game/alternative/units/unit_view.h"

namespace hideout::alt {

ComponentPoolFactory* CoinsManager::Pool() const {
    const GameView* view = _gameView.Get();
    return view ? view->sparksEffectPool.Get() : nullptr;
}

void CoinsManager::Show() {
    if (_timer) _timer->POST_TICK().Add(Callback<>::Member(this, &CoinsManager::OnPostTick));
}

void CoinsManager::Hide() {
    _effects.Clear();
    if (ComponentPoolFactory* pool = Pool()) pool->ReleaseAllInstances();
    if (_timer) _timer->POST_TICK().Remove(Callback<>::Member(this, &CoinsManager::OnPostTick));
}

void CoinsManager::OnPostTick() {
    LevelView* level = _view.Get();
    auto manager = _gameManager.lock();
    if (!level || !manager) return;
    // Without a config the radius is 0, so the overlap shrinks to the coin's centre.
    const float radius = _config ? _config->GetValue(GameParam::CoinRadius) : 0.0f;
    Physics& physics = Physics::Get(level->GetWorld());
    for (const Ref<CoinView>& ref : level->coins) {
        CoinView* coin = ref.Get();
        if (!coin || coin->IsCollected()) continue;
        const vec3 at = coin->GetTransform().Position();
        // Units only ("Default" and "Victim"): floors and walls round a coin would crowd them out.
        const int n = physics.OverlapSphereNonAlloc(at, radius, found_, LayerUtils::GetDoorsLayerMask());
        // Cannot overflow: a collider adds at most one entry, and n is bounded by found_, which
        // has the same kMaxFound slots.
        const UnitView* credited[kMaxFound] = {};
        int creditedCount = 0;
        for (int i = 0; i < n; ++i) {
            UnitView* unit = found_[size_t(i)]->GetGameObject()->GetComponent<UnitView>();
            if (!unit) continue;
            bool again = false;  // a unit with more than one collider takes the coin once
            for (int k = 0; k < creditedCount; ++k) again = again || credited[k] == unit;
            if (again) continue;
            credited[creditedCount++] = unit;
            // Only the first unit collects the coin and starts the burst, but the credit below
            // runs for later ones too: two units reaching a coin of value 3 in one frame get 3
            // each. From the next frame the test at the top of the loop skips the coin.
            if (!coin->IsCollected()) {
                coin->Collect();
                _effects.Play(Pool(), at);
            }
            const bool isPlayer = unit == manager->PlayerUnit();
            if (Trace::Enabled())
                Trace::Emit("alt_coin", {{"unit", unit->index}, {"value", coin->value}, {"player", isPlayer}});
            manager->CollectCoin(unit, coin->value);
            if (unit->IsVictim()) manager->FireSound(at, "coin");
        }
    }
    _effects.ReleaseDead(Pool());
}

}  // namespace hideout::alt
