#pragma once
// PlayerState: a state of the player's controller (its one state is PlayerLiveState).
#include "game/alternative/core/state.h"

namespace hideout::alt {

class PlayerState : public State {};

}  // namespace hideout::alt
