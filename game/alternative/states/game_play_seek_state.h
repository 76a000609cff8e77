#pragma once
// GamePlaySeekState: a level play in seek mode. The player steers the seeker (unit 0) and hunts
// the computer-driven hiders (units 1 and on). The player takes control at the first one-second
// tick after the start delay, when the hiders become invisible (a caught one is drawn again). The
// play is won at the first one-second tick with no hider left free, and lost when the time runs
// out before that.
#include "game/alternative/states/base_game_play_state.h"

namespace hideout::alt {

class GamePlaySeekState : public BaseGamePlayState {
public:
    void Initialize() override;
    void Dispose() override;

    static constexpr auto InjectFields() { return injection::Fields<GamePlaySeekState>().Inherit<BaseGamePlayState>(); }

protected:
    std::string_view Mode() const override { return "seek"; }

private:
    void OnOneSecondTick();
    bool subscribed_ = false;
};

}  // namespace hideout::alt
