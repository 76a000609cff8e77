/*
 * Supplies the disc's layout check, mesh shape and area tests that the shared radar view calls.
 * The layout is repaired in place first, because the ray count, the vertices and both sphere tests
 * read the same radius and segment fields.
 */
#include "game/alternative/units/circle_radar_view.h"

#include <cmath>
#include <numbers>

#include "engine/core/game_object.h"
#include "engine/physics/physics.h"
#include "game/alternative/core/log.h"

namespace hideout::alt {

void CircleRadarView::ValidateLayout() {
    // NaN compares false with everything, so the finite test is what catches it.
    if (!std::isfinite(_radius) || _radius <= 0.0f) {
        Log::Error(Str("Radar view ", Describe(), ": radius ", _radius, " is unusable (it must be above 0); using ",
                       kDefaultRadius));
        _radius = kDefaultRadius;
    }
    if (_segments < kMinSegments || _segments > kMaxSegments) {
        Log::Error(Str("Radar view ", Describe(), ": ", _segments, " segments are unusable (", kMinSegments, " to ",
                       kMaxSegments, " make a disc); using ", kDefaultSegments));
        _segments = kDefaultSegments;
    }
}

void CircleRadarView::BuildShape(std::vector<uint32_t>& triangles) {
    const float r = _radius;
    const int s = _segments;
    _vertices[0] = vec3(0.0f);
    _uvs[0] = vec2(0.5f, 0.5f);
    for (int i = 1; i <= s; ++i) {
        // The angle stops one step short of the full turn, so no rim point is doubled: with 10
        // segments ray 1 is at 0 degrees, ray 2 at 36 and ray 10 at 324.
        const float a = 2.0f * std::numbers::pi_v<float> * float(i - 1) / float(s);
        _vertices[size_t(i)] = vec3(std::sin(a) * r, 0.0f, std::cos(a) * r);
        _uvs[size_t(i)] = vec2(std::sin(a) * 0.5f + 0.5f, std::cos(a) * 0.5f + 0.5f);
    }
    triangles.clear();
    for (uint32_t i = 1; i < uint32_t(s); ++i) triangles.insert(triangles.end(), {0u, i, i + 1});
    // Closes the disc from the last rim point back to the first, {0, 10, 1} for 10 segments.
    triangles.insert(triangles.end(), {0u, uint32_t(s), 1u});
}

void CircleRadarView::AreaBox(const mat4& pose, vec3& lo, vec3& hi) const {
    const vec3 centre = vec3(pose[3]);
    lo = centre - vec3(_radius);
    hi = centre + vec3(_radius);
}

int CircleRadarView::OverlapArea(Physics& physics, const PhysicsRegion& region, const mat4&, std::span<Collider*> out) {
    return physics.OverlapSphereNonAlloc(region, GetTransform().Position(), _radius, out);
}

bool CircleRadarView::CheckArea(Physics& physics, const PhysicsRegion& region, const mat4&) {
    // One slot is enough, since only "any or none" matters.
    Collider* one[1];
    return physics.OverlapSphereNonAlloc(region, GetTransform().Position(), _radius, one) > 0;
}

vec2 CircleRadarView::ClippedUv(const vec3& p) const {
    // Same mapping as the full rim's: x = radius gives u = 1, x = 0 gives 0.5.
    return vec2(p.x / _radius * 0.5f + 0.5f, p.z / _radius * 0.5f + 0.5f);
}

}  // namespace hideout::alt
