#pragma once
// LineIntersection: where two lines (or segments) given by two points each cross, for the seeker
// arrow's place on the screen's border. "Near" is a difference below the tolerance: two lines that
// are both (nearly) vertical, both (nearly) horizontal or parallel do not cross.
#include "engine/core/math.h"

namespace hideout::alt {

class LineIntersection {
public:
    static constexpr float kTolerance = 0.01f;

    // Lines A = (x1, y1)-(x2, y2) and B = (x3, y3)-(x4, y4). With `checkOnInside` the point must lie
    // on both segments (each range widened by the tolerance). True with the point in `point`;
    // false with (0, 0) there.
    static bool FindIntersection(float x1, float y1, float x2, float y2, float x3, float y3, float x4, float y4,
                                 bool checkOnInside, vec2& point, float tolerance = kTolerance);
    static bool FindIntersection(vec2 a1, vec2 a2, vec2 b1, vec2 b2, bool checkOnInside, vec2& point,
                                 float tolerance = kTolerance) {
        return FindIntersection(a1.x, a1.y, a2.x, a2.y, b1.x, b1.y, b2.x, b2.y, checkOnInside, point, tolerance);
    }
};

}  // namespace hideout::alt
