#pragma once
// BaseGamePlayState: what the hide and the seek play share. Entering shows the in-play display and
// sets the end of the start delay; the mediators it adds (AddMediator) are filled from the root
// injector and shown, and leaving hides the display and unmediates them in the order they came.
#include <memory>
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

namespace hideout::alt {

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

    static constexpr auto InjectFields() {
        return injection::Fields<BaseGamePlayState>()
            .Protected<&BaseGamePlayState::_levelView, &BaseGamePlayState::_gameView, &BaseGamePlayState::_timer,
                       &BaseGamePlayState::_gameStateManager, &BaseGamePlayState::_gameModel,
                       &BaseGamePlayState::_injector, &BaseGamePlayState::_config>();
    }

protected:
    Ref<LevelView> _levelView;
    Ref<GameView> _gameView;
    std::shared_ptr<Timer> _timer;
    std::weak_ptr<GameStateManager> _gameStateManager;
    std::shared_ptr<GameModel> _gameModel;
    std::shared_ptr<Injector> _injector;
    std::shared_ptr<GameConfig> _config;

    std::vector<std::shared_ptr<Mediator>> _mediators;
    double _startTime = 0.0;  // [s] game clock at which the start delay ends
};

}  // namespace hideout::alt
