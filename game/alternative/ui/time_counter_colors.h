#pragma once
// TimeCounterColors: the colours of the in-play display's remaining time (layout): `regular`, and
// for the last ten seconds `green` (a hide play: the end is near, good for the hider) or `pink`
// (a seek play: time is running out for the seeker).
#include "engine/core/component.h"
#include "engine/core/math.h"

namespace hideout::alt {

class TimeCounterColors : public Component {
public:
    Color regular{1.0f, 1.0f, 1.0f, 1.0f};
    Color green{0.45f, 1.0f, 0.45f, 1.0f};
    Color pink{1.0f, 0.45f, 0.7f, 1.0f};
};

}  // namespace hideout::alt
