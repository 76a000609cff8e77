#pragma once
// CoinsManager: while a level play lasts, every frame (the timer's late step) every unit within
// CoinRadius of a coin still in play takes it: the coin is collected, a spark burst from the game
// view's pool plays there, each unit found there in that frame is credited the coin's value
// (traced "alt_coin"), and a hider that takes it makes a noise there. Bursts that have played out
// go back to the pool.
#include <array>
#include <memory>

#include "engine/core/object.h"
#include "game/alternative/core/inject.h"
#include "game/alternative/core/mediator.h"
#include "game/alternative/level/game_view.h"
#include "game/alternative/level/level_view.h"
#include "game/alternative/level/pooled_effects.h"

namespace hideout {
class Collider;
}

namespace hideout::alt {

class GameConfig;
class GameManager;
class Timer;

class CoinsManager : public ViewMediator<LevelView> {
public:
    size_t RunningEffects() const { return _effects.Count(); }

    static constexpr auto InjectFields() {
        return injection::Fields<CoinsManager>()
            .Private<&CoinsManager::_timer, &CoinsManager::_config, &CoinsManager::_gameManager,
                     &CoinsManager::_gameView>();
    }

protected:
    void Show() override;
    void Hide() override;

private:
    static constexpr int kMaxFound = 16;  // colliders looked at round one coin

    void OnPostTick();
    ComponentPoolFactory* Pool() const;

    std::shared_ptr<Timer> _timer;
    std::shared_ptr<GameConfig> _config;
    std::weak_ptr<GameManager> _gameManager;
    Ref<GameView> _gameView;
    PooledEffects _effects{8};
    std::array<Collider*, kMaxFound> found_{};
};

}  // namespace hideout::alt
