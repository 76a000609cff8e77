/*
 * Turns draws from the one engine_ into floats, integers and points. Each draw advances it, so an
 * added or reordered draw changes later results for the same seed.
 */
#include "engine/core/random.h"

#include <cmath>

namespace hideout {

namespace {
// 24 random bits mapped onto [0, 1] with both ends reachable.
float Unit(std::mt19937_64& e) { return float(e() >> 40) / float((1u << 24) - 1); }
}  // namespace

float Random::Value() { return Unit(engine_); }

float Random::Range(float min, float max) { return min + (max - min) * Unit(engine_); }

int Random::Range(int min, int max) {
    // Also keeps the modulo below from dividing by zero.
    if (max <= min) return min;
    const uint64_t span = uint64_t(int64_t(max) - int64_t(min));
    return int(int64_t(min) + int64_t(engine_() % span));
}

vec2 Random::InsideUnitCircle() {
    // The square root spreads points evenly by area: a quarter of them land within radius 0.5.
    const float r = std::sqrt(Unit(engine_));
    const float a = Unit(engine_) * 6.2831853f;
    return {r * std::cos(a), r * std::sin(a)};
}

vec3 Random::OnUnitSphere() {
    const float z = Range(-1.0f, 1.0f);
    const float a = Unit(engine_) * 6.2831853f;
    const float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
    return {r * std::cos(a), r * std::sin(a), z};
}

vec3 Random::InsideUnitSphere() { return OnUnitSphere() * std::cbrt(Unit(engine_)); }

}  // namespace hideout
