/*
 * Computes each curve from a closed formula and keeps no state between calls. EaseValue picks the
 * formula, passing the bounce, elastic and flash curves to helpers; a NaN amplitude or period
 * selects the curve's own default. Many formulas do not clamp t, so a value outside [0, 1]
 * extrapolates. The name table is indexed by the enum's value in both directions, so its order is
 * part of the contract.
 */
#include "engine/core/easing.h"

#include <algorithm>
#include <cstring>

namespace hideout {
namespace {
constexpr float kPi = 3.14159265358979f;
constexpr float kHalfPi = kPi * 0.5f;

// Four parabolas of equal steepness that meet at 1. Since n = d * d, the first reaches 1 at t =
// 1/d. The second is centred on 1.5/d with its floor at 0.75: at t = 2/d the offset is 0.5/d,
// which gives 0.25 + 0.75 = 1. Changing one constant alone opens a jump between the pieces.
float OutBounce(float t) {
    constexpr float n = 7.5625f, d = 2.75f;
    if (t < 1.0f / d) return n * t * t;
    if (t < 2.0f / d) {
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

// `kind` is 0 for in, 1 for out and 2 for in-out. The ends are returned directly because the
// formula leaves a remainder of up to about a / 1024 at the start.
float Elastic(float t, float amplitude, float period, int kind) {
    if (t <= 0.0f) return 0.0f;
    if (t >= 1.0f) return 1.0f;
    float a = std::isnan(amplitude) ? 1.0f : amplitude;
    float p = std::isnan(period) ? (kind == 2 ? 0.45f : 0.3f) : period;
    // The period is a divisor below, so zero or less falls back to 0.3, for in-out as well.
    if (p <= 0.0f) p = 0.3f;
    float s;
    // The shift s makes the curve land on 1 at x = 1, where the sine must equal -1/a. With a = 1,
    // s = p/4 gives sin(-pi/2) = -1; with a = 2, s = p/12 gives -0.5. An amplitude below 1 would
    // put asin outside its domain and give NaN.
    if (a < 1.0f) {
        a = 1.0f;
        s = p / 4.0f;
    } else {
        s = p / (2.0f * kPi) * std::asin(1.0f / a);
    }
    auto in = [&](float x) {  // x in [0, 1]
        const float u = x - 1.0f;
        return -(a * std::pow(2.0f, 10.0f * u) * std::sin((u - s) * 2.0f * kPi / p));
    };
    if (kind == 0) return in(t);
    if (kind == 1) return 1.0f - in(1.0f - t);
    // Each half is the in curve at half size, the second one mirrored: t = 0.75 gives 1 - in(0.5)
    // * 0.5.
    return t < 0.5f ? in(t * 2.0f) * 0.5f : 1.0f - in(2.0f - t * 2.0f) * 0.5f;
}

// Splits the time into `count` equal steps, rounded and at least 1. With 2 steps, t = 0.75 gives x
// = 1.5: step 1, halfway through, on the way down, so 0.5.
float Flash(float t, float count, float decay) {
    const int steps = std::max(1, int(std::lround(std::isnan(count) ? 2.0f : count)));
    const float w = std::isnan(decay) ? 0.0f : std::clamp(decay, -1.0f, 1.0f);
    const float x = std::clamp(t, 0.0f, 1.0f) * float(steps);
    // At t = 1, x equals `steps`; the cap keeps it at the end of the last step instead of opening
    // another one.
    int step = std::min(int(x), steps - 1);  // 0-based
    float f = x - float(step);
    if (t >= 1.0f) f = 1.0f;
    // Odd steps go back down, so the value blinks between the start and the end.
    const float v = (step % 2 == 0) ? f : 1.0f - f;
    // A positive decay lowers the later peaks; a negative one lowers the early ones.
    const float progress = float(step) / float(steps);
    // With 4 steps, a decay of 1 weights them 1, 0.75, 0.5, 0.25, and a decay of -1 weights them
    // 0, 0.25, 0.5, 0.75.
    const float weight = w >= 0 ? 1.0f - w * progress : 1.0f + w * (1.0f - progress);
    return v * weight;
}

// Must follow the order of Ease. The assert below checks only the count, and only while Flash is
// the last enumerator, so two swapped names would still compile.
const char* const kNames[] = {
    "Linear",    "InSine",     "OutSine",    "InOutSine",    "InQuad",     "OutQuad",   "InOutQuad",   "InCubic",
    "OutCubic",  "InOutCubic", "InQuart",    "OutQuart",     "InOutQuart", "InQuint",   "OutQuint",    "InOutQuint",
    "InExpo",    "OutExpo",    "InOutExpo",  "InCirc",       "OutCirc",    "InOutCirc", "InBack",      "OutBack",
    "InOutBack", "InElastic",  "OutElastic", "InOutElastic", "InBounce",   "OutBounce", "InOutBounce", "Flash"};
constexpr int kNameCount = int(sizeof(kNames) / sizeof(kNames[0]));
static_assert(kNameCount == int(Ease::Flash) + 1, "every ease needs its name");
}  // namespace

float EaseValue(Ease ease, float t, float amp, float period) {
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::InSine:
            return 1.0f - std::cos(t * kHalfPi);
        case Ease::OutSine:
            return std::sin(t * kHalfPi);
        case Ease::InOutSine:
            return -0.5f * (std::cos(kPi * t) - 1.0f);
        case Ease::InQuad:
            return t * t;
        case Ease::OutQuad:
            return -t * (t - 2.0f);
        case Ease::InOutQuad:
            // Both halves give 0.5 at t = 0.5, so the curve has no jump there; the other in-out
            // curves keep the same rule.
            return t < 0.5f ? 2.0f * t * t : 1.0f - 2.0f * (1.0f - t) * (1.0f - t);
        case Ease::InCubic:
            return t * t * t;
        case Ease::OutCubic: {
            const float u = t - 1.0f;
            return u * u * u + 1.0f;
        }
        case Ease::InOutCubic: {
            if (t < 0.5f) return 4.0f * t * t * t;
            // u runs from -1 to 0 over the second half: t = 0.75 gives u = -0.5 and 0.5 * -0.125 +
            // 1 = 0.9375.
            const float u = 2.0f * t - 2.0f;
            return 0.5f * u * u * u + 1.0f;
        }
        case Ease::InQuart:
            return t * t * t * t;
        case Ease::OutQuart: {
            const float u = t - 1.0f;
            return 1.0f - u * u * u * u;
        }
        case Ease::InOutQuart: {
            if (t < 0.5f) return 8.0f * t * t * t * t;
            const float u = t - 1.0f;
            return 1.0f - 8.0f * u * u * u * u;
        }
        case Ease::InQuint:
            return t * t * t * t * t;
        case Ease::OutQuint: {
            const float u = t - 1.0f;
            return u * u * u * u * u + 1.0f;
        }
        case Ease::InOutQuint: {
            if (t < 0.5f) return 16.0f * t * t * t * t * t;
            const float u = 2.0f * t - 2.0f;
            return 0.5f * u * u * u * u * u + 1.0f;
        }
        case Ease::InExpo:
            // The power is still about 0.001 at t = 0, so the end point is returned exactly; the
            // other Expo curves do likewise.
            return t <= 0.0f ? 0.0f : std::pow(2.0f, 10.0f * (t - 1.0f));
        case Ease::OutExpo:
            return t >= 1.0f ? 1.0f : 1.0f - std::pow(2.0f, -10.0f * t);
        case Ease::InOutExpo:
            if (t <= 0.0f) return 0.0f;
            if (t >= 1.0f) return 1.0f;
            return t < 0.5f ? 0.5f * std::pow(2.0f, 20.0f * t - 10.0f)
                            : 1.0f - 0.5f * std::pow(2.0f, -20.0f * t + 10.0f);
        case Ease::InCirc:
            // The max keeps a t slightly past 1 from giving sqrt a negative number, and so NaN.
            return 1.0f - std::sqrt(std::max(0.0f, 1.0f - t * t));
        case Ease::OutCirc: {
            const float u = t - 1.0f;
            return std::sqrt(std::max(0.0f, 1.0f - u * u));
        }
        case Ease::InOutCirc: {
            if (t < 0.5f) return 0.5f * (1.0f - std::sqrt(std::max(0.0f, 1.0f - 4.0f * t * t)));
            const float u = 2.0f * t - 2.0f;
            return 0.5f * (std::sqrt(std::max(0.0f, 1.0f - u * u)) + 1.0f);
        }
        case Ease::InBack: {
            const float s = std::isnan(amp) ? 1.70158f : amp;
            // Negative while t < s / (s + 1), about 0.63 by default; t = 0.5 gives about -0.088.
            return t * t * ((s + 1.0f) * t - s);
        }
        case Ease::OutBack: {
            const float s = std::isnan(amp) ? 1.70158f : amp;
            const float u = t - 1.0f;
            return u * u * ((s + 1.0f) * u + s) + 1.0f;
        }
        case Ease::InOutBack: {
            // Each half is scaled by 0.5, which would halve the overshoot. The larger s makes up
            // for it: by default the dip stays near 0.1, as in InBack.
            const float s = (std::isnan(amp) ? 1.70158f : amp) * 1.525f;
            if (t < 0.5f) {
                const float u = 2.0f * t;
                return 0.5f * (u * u * ((s + 1.0f) * u - s));
            }
            const float u = 2.0f * t - 2.0f;
            return 0.5f * (u * u * ((s + 1.0f) * u + s) + 2.0f);
        }
        case Ease::InElastic:
            return Elastic(t, amp, period, 0);
        case Ease::OutElastic:
            return Elastic(t, amp, period, 1);
        case Ease::InOutElastic:
            return Elastic(t, amp, period, 2);
        case Ease::InBounce:
            return 1.0f - OutBounce(1.0f - t);
        case Ease::OutBounce:
            return OutBounce(t);
        case Ease::InOutBounce:
            return t < 0.5f ? 0.5f * (1.0f - OutBounce(1.0f - 2.0f * t)) : 0.5f * OutBounce(2.0f * t - 1.0f) + 0.5f;
        case Ease::Flash:
            return Flash(t, amp, period);
    }
    // Reached only by a value outside the enum, which acts as Linear, the name EaseName gives it
    // too.
    return t;
}

const char* EaseName(Ease ease) {
    const int i = int(ease);
    return i >= 0 && i < kNameCount ? kNames[i] : "Linear";
}

// The match is exact, case included. On failure `out` keeps its value, so a caller can set a
// fallback first.
bool EaseFromName(const char* name, Ease& out) {
    if (!name) return false;
    for (int i = 0; i < kNameCount; ++i)
        if (std::strcmp(kNames[i], name) == 0) {
            out = Ease(i);
            return true;
        }
    return false;
}

}  // namespace hideout
