/*
 * Finds the crossing by writing each line as y = m * x + c and setting the two equal. A nearly
 * vertical line has no usable slope, so its x is put into the other line's equation instead. Pairs
 * that cannot cross are turned away first and `point` is filled in only at the end, so a false
 * result leaves it at (0, 0).
 */
#include "game/alternative/ui/line_intersection.h"

#include <algorithm>
#include <cmath>

namespace hideout::alt {
namespace {

bool Near(double a, double b, double tolerance) { return std::abs(a - b) < tolerance; }

bool Between(double v, double a, double b, double tolerance) {
    return v >= std::min(a, b) - tolerance && v <= std::max(a, b) + tolerance;
}

}  // namespace

bool LineIntersection::FindIntersection(float fx1, float fy1, float fx2, float fy2, float fx3, float fy3, float fx4,
                                        float fy4, bool checkOnInside, vec2& point, float tolerance) {
    point = vec2(0.0f);
    // In double precision: screen coordinates of a thousand pixels times a steep slope leave a
    // float no digits for the on-the-line check.
    const double x1 = fx1, y1 = fy1, x2 = fx2, y2 = fy2, x3 = fx3, y3 = fy3, x4 = fx4, y4 = fy4;
    const bool aVertical = Near(x1, x2, tolerance), bVertical = Near(x3, x4, tolerance);
    if (aVertical && bVertical) return false;
    if (Near(y1, y2, tolerance) && Near(y3, y4, tolerance)) return false;
    double x, y;
    if (!aVertical) {
        const double m1 = (y2 - y1) / (x2 - x1);
        const double c1 = y1 - m1 * x1;
        if (bVertical) {
            x = x3;
            y = c1 + m1 * x3;
        } else {
            const double m2 = (y4 - y3) / (x4 - x3);
            const double c2 = y3 - m2 * x3;
            // Parallel lines meet nowhere (the division below would give no number).
            if (Near(m1, m2, 1e-9)) return false;
            // Solves m1 * x + c1 = m2 * x + c2: for y = x and y = -x + 4, x is (0 - 4) / (-1 - 1)
            // = 2, and y is 2.
            x = (c1 - c2) / (m2 - m1);
            y = c2 + m2 * x;
            if (!(std::abs(y - m1 * x - c1) < tolerance && std::abs(y - m2 * x - c2) < tolerance)) return false;
        }
    } else {
        // B cannot be vertical here, since two vertical lines have already returned, so the
        // divisor is not near zero.
        const double m2 = (y4 - y3) / (x4 - x3);
        x = x1;
        y = (y3 - m2 * x3) + m2 * x1;
    }
    if (checkOnInside && !(Between(x, x1, x2, tolerance) && Between(x, x3, x4, tolerance) &&
                           Between(y, y1, y2, tolerance) && Between(y, y3, y4, tolerance)))
        return false;
    point = vec2(float(x), float(y));
    return true;
}

}  // namespace hideout::alt
