/*
 * Computes angles in degrees with atan2 and maps random draws to ranges or a coin flip.
 * RandomSystem feeds a draw from the private generator through RandomSystemAt, which holds all the
 * range arithmetic and gives the same result for the same input.
 */
#include "game/util/math_util.h"

#include <chrono>
#include <cmath>
#include <random>

#include "engine/core/world.h"

namespace hideout {
namespace {
constexpr double kRadToDeg = 57.29578;

std::mt19937_64& SystemSource() {
    static std::mt19937_64 source(uint64_t(std::chrono::system_clock::now().time_since_epoch().count()));
    return source;
}
}  // namespace

float MathUtil::GetAngle(const vec3& start, const vec3& end) {
    // Start (0, 0, 1) and end at the origin give 90; equal points give 0.
    return float(std::atan2(double(start.z) - end.z, double(start.x) - end.x) * kRadToDeg);
}

float MathUtil::GetAngle(const vec2& start, const vec2& end) {
    return float(std::atan2(double(start.y) - end.y, double(start.x) - end.x) * kRadToDeg);
}

int MathUtil::Sign(double value) { return value < 0 ? -1 : 1; }

float MathUtil::RandomSystemAt(float min, float max, double d) {
    const double upper = double(max) + 0.0001;
    const float r = float(double(min) + (upper - double(min)) * d);
    // Rounding to float must not reach the excluded upper end.
    const float limit = float(upper);
    // Near 1000000 a float cannot hold the extra 0.0001, so the limit rounds to max itself and the
    // result stays just below it. When the limit equals min there is no room to step down.
    return (r >= limit && limit > min) ? std::nextafter(limit, min) : r;
}

float MathUtil::RandomSystem(float min, float max) {
    std::uniform_real_distribution<double> dist(0.0, 1.0);
    return RandomSystemAt(min, max, dist(SystemSource()));
}

// Without a current world there is no random source, and the answer is false.
bool MathUtil::RandomBool() {
    if (!World::HasCurrent()) return false;
    return World::Current().random.Value() > 0.5f;
}

}  // namespace hideout
