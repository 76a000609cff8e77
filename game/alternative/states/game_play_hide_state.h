#pragma once
// GamePlayHideState: a level play in hide mode. The player steers a hider (unit 1) among five computer-driven
// ones while the computer-driven seeker (unit 0) hunts them.
#include "game/alternative/states/base_game_play_state.h"

namespace hideout::alt {

class GamePlayHideState : public BaseGamePlayState {
public:
    void Initialize() override;
    void Dispose() override;

    static constexpr auto InjectFields() { return injection::Fields<GamePlayHideState>().Inherit<BaseGamePlayState>(); }
};

}  // namespace hideout::alt
