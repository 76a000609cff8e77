/*
 * Puts the configuration into the root context and then switches to the load state.
 */
#include "game/alternative/states/game_initialize_state.h"

#include "game/alternative/config/game_config.h"
#include "game/alternative/states/game_load_state.h"

namespace hideout::alt {

void GameInitializeState::Initialize() {
    auto context = _context.lock();
    auto manager = _gameStateManager.lock();
    if (!context || !manager) {
        Log::Error("GameInitializeState: the root context or the state manager is missing; the game cannot start");
        return;
    }
    context->Install(GameConfig::LoadConfig());
    // Must follow the install: GameLoadState gives up with an error when its configuration is
    // empty.
    manager->SwitchToState<GameLoadState>();
}

}  // namespace hideout::alt
