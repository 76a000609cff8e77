#pragma once
// GamePlayHideState: a level play in hide mode. The player steers a hider (unit 1) among the
// computer-driven ones (units 2 and on) while the computer-driven seeker (unit 0) hunts them; the
// seeker enters at the first one-second tick after the start delay. The play is lost as soon as
// the player's unit is caught and won when the time runs out with it free (however many of the
// others were caught).
#include "game/alternative/states/base_game_play_state.h"

namespace hideout::alt {

class GamePlayHideState : public BaseGamePlayState {
public:
    void Initialize() override;
    void Dispose() override;

    static constexpr auto InjectFields() { return injection::Fields<GamePlayHideState>().Inherit<BaseGamePlayState>(); }

protected:
    std::string_view Mode() const override { return "hide"; }

private:
    void OnOneSecondTick();
    bool subscribed_ = false;
};

}  // namespace hideout::alt
