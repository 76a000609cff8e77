#pragma once
// How a booster reached its character, for the event trace: a level pickup or a reward.
namespace hideout {

enum class BoosterSource { Reward, Pickup };

inline const char* BoosterSourceName(BoosterSource s) { return s == BoosterSource::Pickup ? "pickup" : "reward"; }

// Writes the "booster" trace line (kind "invisible"/"speed"/"ignore_wall", phase "start"/"end").
class Character;
void TraceBooster(const char* kind, const Character* target, BoosterSource source, const char* phase);

}  // namespace hideout
