#pragma once
// Easing curves for tweens: map the linear progress t in [0, 1] to the eased progress (which may
// overshoot 0..1 for Back and Elastic). Every curve maps 0 to 0 and 1 to 1, except Flash with an
// even number of flashes, which ends where it started.
#include <cmath>

namespace hideout {

enum class Ease {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InBack,
    OutBack,
    InOutBack,
    InElastic,
    OutElastic,
    InOutElastic,
    InBounce,
    OutBounce,
    InOutBounce,
    Flash,
};

// Pass as overshootOrAmplitude / period to use the curve's own default.
inline constexpr float kEaseDefault = NAN;

// The eased progress at `t`.
//  overshootOrAmplitude: Back overshoot (default 1.70158), Elastic amplitude (default 1, values
//    below 1 act as 1), Flash number of flashes (default 2: to the end value and back; an odd count
//    ends on the end value).
//  period: Elastic period (default 0.3, 0.45 for InOutElastic); Flash decay in [-1, 1] (default 0:
//    every flash reaches the end value; 1 fades the flashes out towards the end).
float EaseValue(Ease ease, float t, float overshootOrAmplitude = kEaseDefault, float period = kEaseDefault);

// The name used in data files ("OutQuad"), and the reverse lookup (false for an unknown name).
const char* EaseName(Ease ease);
bool EaseFromName(const char* name, Ease& out);

}  // namespace hideout
