#pragma once
// GameInitializeState: registers the game's configuration and goes on to load the level.
#include <memory>

#include "game/alternative/core/context.h"
#include "game/alternative/states/game_state.h"

namespace hideout::alt {

class GameInitializeState : public GameState {
public:
    void Initialize() override;

    static constexpr auto InjectFields() {
        return injection::Fields<GameInitializeState>()
            .Private<&GameInitializeState::_gameStateManager, &GameInitializeState::_context>();
    }

private:
    std::weak_ptr<GameStateManager> _gameStateManager;
    std::weak_ptr<Context> _context;
};

}  // namespace hideout::alt
