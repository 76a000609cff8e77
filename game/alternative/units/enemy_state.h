#pragma once
// EnemyState: a state of a computer-driven unit's controller (its one state is EnemyLiveState).
#include "game/alternative/core/state.h"

namespace hideout::alt {

class EnemyState : public State {};

}  // namespace hideout::alt
