#pragma once
// Bounds: an axis-aligned box in world space (centre and half extents), as colliders and
// renderers report it.
#include <algorithm>

#include "engine/core/math.h"

namespace hideout {

struct Bounds {
    vec3 center{0.0f};
    vec3 extents{0.0f};  // half the size on each axis

    vec3 Size() const { return extents * 2.0f; }
    vec3 Min() const { return center - extents; }
    vec3 Max() const { return center + extents; }
    bool Contains(const vec3& p) const {
        const vec3 d = glm::abs(p - center);
        return d.x <= extents.x && d.y <= extents.y && d.z <= extents.z;
    }
    bool Intersects(const Bounds& o) const {
        const vec3 d = glm::abs(o.center - center);
        const vec3 e = extents + o.extents;
        return d.x <= e.x && d.y <= e.y && d.z <= e.z;
    }
    // Grows the box to contain `p`.
    void Encapsulate(const vec3& p) {
        const vec3 lo = glm::min(Min(), p), hi = glm::max(Max(), p);
        center = (lo + hi) * 0.5f;
        extents = (hi - lo) * 0.5f;
    }
};

}  // namespace hideout
