#pragma once
// BaseGamePlayState: what the hide and the seek play share. Entering shows the in-play display,
// sets the end of the start delay and attaches the level's rules (cages, rescues, coins, in that
// order); the mediators it adds (AddMediator) are filled from the root injector and shown, and
// leaving hides the display and unmediates them in the order they came.
//
// The outcome (EndPlay) is decided once: from then on the game manager catches and frees no unit,
// the play is traced ("alt_outcome") and the end screen shows; its button moves the level on and
// the game goes round through the unload state to the next level's menu.
#include <memory>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/object.h"
#include "game/alternative/config/game_config.h"
#include "game/alternative/config/game_model.h"
#include "game/alternative/core/injector.h"
#include "game/alternative/core/mediator.h"
#include "game/alternative/core/timer.h"
#include "game/alternative/level/game_view.h"
#include "game/alternative/level/level_view.h"
#include "game/alternative/states/game_state.h"
#include "game/alternative/units/game_manager.h"

namespace hideout::alt {

class UnitView;

class BaseGamePlayState : public GameState {
public:
    void Initialize() override;
    void Dispose() override;

    // Fills the mediator's dependencies, mediates `view` (which shows it) and keeps it until the
    // play ends.
    template <class M, class V>
    requires std::is_base_of_v<ViewMediator<V>, M>
    void AddMediator(const std::shared_ptr<M>& mediator, V* view) {
        if (!mediator) return;
        if (_injector) _injector->Inject(mediator.get());
        mediator->Mediate(view);
        _mediators.push_back(mediator);
    }
    size_t MediatorCount() const { return _mediators.size(); }
    // The play has its outcome.
    bool IsDecided() const { return decided_; }
    bool IsWon() const { return won_; }

    static constexpr auto InjectFields() {
        return injection::Fields<BaseGamePlayState>()
            .Protected<&BaseGamePlayState::_gameManager, &BaseGamePlayState::_levelView, &BaseGamePlayState::_gameView,
                       &BaseGamePlayState::_timer, &BaseGamePlayState::_gameStateManager,
                       &BaseGamePlayState::_gameModel, &BaseGamePlayState::_injector, &BaseGamePlayState::_config>();
    }

protected:
    // "hide" or "seek", for the trace.
    virtual std::string_view Mode() const = 0;
    // The level's unit `i`, or none.
    UnitView* Unit(size_t i) const;
    size_t UnitCount() const;
    // The outcome: the game manager stops catching, the play is traced, and the end screen shows.
    void EndPlay(bool won);
    // The end of the play for the camera (no target) and the game manager (every controller ends).
    void LeavePlay();
    // The camera follows `unit`.
    void Follow(UnitView* unit);

    std::shared_ptr<GameManager> _gameManager;
    Ref<LevelView> _levelView;
    Ref<GameView> _gameView;
    std::shared_ptr<Timer> _timer;
    std::weak_ptr<GameStateManager> _gameStateManager;
    std::shared_ptr<GameModel> _gameModel;
    std::shared_ptr<Injector> _injector;
    std::shared_ptr<GameConfig> _config;

    std::vector<std::shared_ptr<Mediator>> _mediators;
    double _startTime = 0.0;  // [s] game clock at which the start delay ends

private:
    void OnCoinsCollected(UnitView* unit, int value);

    int playerCoins_ = 0;
    bool decided_ = false;
    bool won_ = false;
};

}  // namespace hideout::alt
