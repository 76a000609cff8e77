#pragma once
// RescueUnitsManager: while a level play lasts, on every other frame (odd frame counts, in the
// timer's late step) a caught unit that a living hider touches (within the caught unit's radius)
// is freed, unless it was freed less than RescueReloadDuration seconds of game time ago (and none
// is freed before the game clock reaches that time). The hider that freed it is credited
// CoinsByRescue coins and the rescue makes a noise there. A rescue the game manager refuses (the
// player's own unit) pays nothing and makes no noise.
#include <array>
#include <memory>
#include <vector>

#include "engine/core/layers.h"
#include "game/alternative/core/inject.h"
#include "game/alternative/core/mediator.h"
#include "game/alternative/level/level_view.h"

namespace hideout {
class Collider;
}

namespace hideout::alt {

class GameConfig;
class GameManager;
class Timer;

class RescueUnitsManager : public ViewMediator<LevelView> {
public:
    static constexpr auto InjectFields() {
        return injection::Fields<RescueUnitsManager>()
            .Private<&RescueUnitsManager::_timer, &RescueUnitsManager::_gameManager, &RescueUnitsManager::_config>();
    }

protected:
    void Show() override;
    void Hide() override;

private:
    static constexpr int kMaxFound = 8;

    void OnPostTick();

    std::shared_ptr<Timer> _timer;
    std::weak_ptr<GameManager> _gameManager;
    std::shared_ptr<GameConfig> _config;
    std::vector<double> _lastRescueTime;  // [s] game clock, per unit
    LayerMask _victimLayerMask = 0;
    std::array<Collider*, kMaxFound> found_{};
};

}  // namespace hideout::alt
