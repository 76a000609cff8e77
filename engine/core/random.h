#pragma once
// The engine's one seedable random source. A fixed seed makes a run repeat exactly.
#include <cstdint>
#include <random>

#include "engine/core/math.h"

namespace hideout {

class Random {
public:
    explicit Random(uint64_t seed = 1) { Seed(seed); }
    void Seed(uint64_t seed) {
        seed_ = seed;
        engine_.seed(seed);
    }
    uint64_t CurrentSeed() const { return seed_; }

    // Uniform in [0, 1], both ends included.
    float Value();
    // Uniform in [min, max], both ends included.
    float Range(float min, float max);
    // Uniform integer in [min, max): the upper end is excluded; min when max <= min.
    int Range(int min, int max);
    // Uniform over the unit disc.
    vec2 InsideUnitCircle();
    vec3 InsideUnitSphere();
    vec3 OnUnitSphere();
    uint32_t NextU32() { return uint32_t(engine_()); }

private:
    std::mt19937_64 engine_;
    uint64_t seed_ = 1;
};

}  // namespace hideout
