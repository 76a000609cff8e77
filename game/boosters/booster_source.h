#pragma once
// How a booster reached its character, for the event trace: a level pickup or a reward.
#include <string>

#include "game/common/booster_kind.h"

namespace hideout {

enum class BoosterSource { Reward, Pickup };

inline const char* BoosterSourceName(BoosterSource s) { return s == BoosterSource::Pickup ? "pickup" : "reward"; }

// Writes the "booster" trace line (kind by its name, target the character's object name, phase
// "start"/"end"). BoosterRuns writes both lines of every booster.
void TraceBooster(BoosterKind kind, const std::string& target, BoosterSource source, const char* phase);

}  // namespace hideout
