#pragma once
// GameHudMediator: drives the in-play display for a level play. It counts the start delay down
// ("Time to Hide" in a hide play, "Starting in" in a seek play), then shows the time left of the
// level's duration and sets the model's time-out when it runs out (traced "alt_time_out"); the
// play state ends the play at its next one-second tick. It shows the coins credited to the
// player's unit.
#include <memory>

#include "engine/core/object.h"
#include "game/alternative/core/inject.h"
#include "game/alternative/core/mediator.h"
#include "game/alternative/level/level_view.h"
#include "game/alternative/ui/game_hud.h"

namespace hideout::alt {

class GameConfig;
class GameManager;
class GameModel;
class Timer;
class UnitView;

class GameHudMediator : public ViewMediator<GameHud> {
public:
    explicit GameHudMediator(bool isHided) : _isHided(isHided) {}

    static constexpr auto InjectFields() {
        return injection::Fields<GameHudMediator>()
            .Private<&GameHudMediator::_config, &GameHudMediator::_timer, &GameHudMediator::_levelView,
                     &GameHudMediator::_gameModel, &GameHudMediator::_gameManager>();
    }

protected:
    void Show() override;
    void Hide() override;

private:
    void StartTimedPart();
    void OnPostTick();
    void OnCoinsCollected(UnitView* unit, int value);

    std::shared_ptr<GameConfig> _config;
    std::shared_ptr<Timer> _timer;
    Ref<LevelView> _levelView;
    std::shared_ptr<GameModel> _gameModel;
    std::weak_ptr<GameManager> _gameManager;
    bool _isHided;
    double _startTime = 0.0;  // [s] game clock at the start of the timed part
    bool timing_ = false;
};

}  // namespace hideout::alt
