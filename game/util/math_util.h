#pragma once
// MathUtil: angle helpers and two random helpers. RandomSystem draws from the class's own source,
// seeded from the time when first used (so it does not disturb a seeded run's engine random);
// RandomBool uses the world's random source.
#include "engine/core/math.h"

namespace hideout {

class MathUtil {
public:
    // Degrees of the ground-plane direction from `end` to `start`, from +x towards +z.
    static float GetAngle(const vec3& start, const vec3& end);
    // Degrees of the direction from `end` to `start`, from +x towards +y.
    static float GetAngle(const vec2& start, const vec2& end);
    // -1 for negative values, else 1 (0 gives 1).
    static int Sign(double value);
    // A value in [min, max + 0.0001).
    static float RandomSystem(float min, float max);
    // The mapping RandomSystem applies to its draw d in [0, 1).
    static float RandomSystemAt(float min, float max, double d);
    // True when a uniform draw in [0, 1] of the world's random source exceeds 0.5.
    static bool RandomBool();
};

}  // namespace hideout
