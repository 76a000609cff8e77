#pragma once
// RandomUtil: the alternative game's random draws, all from the world's seeded source, so the same
// --seed repeats a run of it exactly.
namespace hideout::alt {

class RandomUtil {
public:
    // A value in [min, max + 0.0001), as MathUtil::RandomSystem maps its draw.
    static float RandomSystem(float min, float max);
    // True when a uniform draw in [0, 1] exceeds 0.5.
    static bool RandomBool();
};

}  // namespace hideout::alt
