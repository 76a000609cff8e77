#pragma once
// GameState: a state of the alternative game's cycle (initialize, load, menu, the plays, unload).
// GameStateManager runs them and writes the trace line "alt_state" for every state it enters.
#include "game/alternative/core/inject.h"
#include "game/alternative/core/state.h"
#include "game/alternative/core/state_manager.h"

namespace hideout::alt {

class GameState : public State {};

class GameStateManager : public StateManager<GameState> {
public:
    GameStateManager() { SetTraceEvent("alt_state"); }
    static constexpr auto InjectFields() {
        return injection::Fields<GameStateManager>().Inherit<StateManager<GameState>>();
    }
};

}  // namespace hideout::alt
