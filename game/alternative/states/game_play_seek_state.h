#pragma once
// GamePlaySeekState: a level play in seek mode. The player steers the seeker (unit 0) and hunts the six
// computer-driven hiders.
#include "game/alternative/states/base_game_play_state.h"

namespace hideout::alt {

class GamePlaySeekState : public BaseGamePlayState {
public:
    void Initialize() override;
    void Dispose() override;

    static constexpr auto InjectFields() { return injection::Fields<GamePlaySeekState>().Inherit<BaseGamePlayState>(); }
};

}  // namespace hideout::alt
