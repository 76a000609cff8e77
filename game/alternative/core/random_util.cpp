/*
 * Maps one draw from the current world's generator into a range and leaves the coin flip to
 * MathUtil; without a world the draw is 0.
 */
#include "game/alternative/core/random_util.h"

#include "engine/core/world.h"
#include "game/util/math_util.h"

namespace hideout::alt {

float RandomUtil::RandomSystem(float min, float max) {
    // A draw in [0, 1): 32 random bits over 2^32.
    const double d = World::HasCurrent() ? double(World::Current().random.NextU32()) / 4294967296.0 : 0.0;
    return MathUtil::RandomSystemAt(min, max, d);
}

bool RandomUtil::RandomBool() { return MathUtil::RandomBool(); }

}  // namespace hideout::alt
