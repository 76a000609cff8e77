#include "game/alternative/states/game_play_seek_state.h"

namespace hideout::alt {

void GamePlaySeekState::Initialize() {
    BaseGamePlayState::Initialize();
    // The units are handed to their controllers by the play rules, which this build does not hold
    // yet: the play shows its display on the level and waits.
    const LevelView* level = _levelView.Get();
    Log::Info(Str("seek play on level ", _gameModel ? _gameModel->Level() : 0, " with ",
                  level ? level->units.size() : 0, " units: the play rules are not part of this build"));
}

void GamePlaySeekState::Dispose() { BaseGamePlayState::Dispose(); }

}  // namespace hideout::alt
