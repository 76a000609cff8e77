/*
 * Gives BaseRadarView the geometry of a flat fan in the view's local space, apex at the origin and
 * far edge at z = _size.y. The drawn triangles, the physics overlap box and the texture
 * coordinates all come from the same _size, so a change to one mapping has to be matched in the
 * others. ValidateLayout() swaps an unusable size for the default, as ClippedUv() divides by both
 * parts of it.
 */
#include "game/alternative/units/radar_view.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/physics/physics.h"
#include "game/alternative/core/log.h"

namespace hideout::alt {

void RadarView::ValidateLayout() {
    const bool usable = std::isfinite(_size.x) && std::isfinite(_size.y) && _size.x > 0.0f && _size.y > 0.0f;
    if (usable) return;
    Log::Error(Str("Radar view ", Describe(), ": size (", _size.x, ", ", _size.y,
                   ") is unusable (half width and depth must be above 0); using (", kDefaultSize.x, ", ",
                   kDefaultSize.y, ")"));
    _size = kDefaultSize;
}

void RadarView::BuildShape(std::vector<uint32_t>& triangles) {
    const float sx = _size.x, sy = _size.y;
    _vertices[0] = vec3(0.0f);
    _uvs[0] = vec2(0.5f, 0.0f);
    for (int i = 1; i <= kRays; ++i) {
        const float step = float(i - 1);  // 0 .. 8, left edge to right edge
        // With a half width of 2.5, ray 1 ends at x = -2.5, ray 3 at -1.25, ray 5 at 0 and ray 9
        // at 2.5.
        _vertices[size_t(i)] = vec3((-1.0f + 0.25f * step) * sx, 0.0f, sy);
        _uvs[size_t(i)] = vec2(0.125f * step, 1.0f);
    }
    triangles.clear();
    // Eight triangles share the apex, from (0, 1, 2) to (0, 8, 9).
    for (uint32_t i = 1; i < uint32_t(kRays); ++i) triangles.insert(triangles.end(), {0u, i, i + 1});
}

void RadarView::Area(const mat4& pose, vec3& centre, vec3& halfExtents, quat& rotation) const {
    centre = vec3(pose * vec4(0.0f, 0.0f, _size.y * 0.5f, 1.0f));  // Convert() with the pose at hand
    // The box is the rectangle around the fan, twice its area, so an overlap alone does not prove
    // that the collider lies inside the fan.
    halfExtents = vec3(_size.x, 0.0f, _size.y * 0.5f);
    rotation = GetTransform().Rotation();
}

void RadarView::AreaBox(const mat4& pose, vec3& lo, vec3& hi) const {
    // All four corners go through the pose, because under a rotated view any of them can be the
    // extreme one.
    lo = hi = vec3(pose * vec4(-_size.x, 0.0f, 0.0f, 1.0f));
    for (const vec3& corner : {vec3(_size.x, 0.0f, 0.0f), vec3(-_size.x, 0.0f, _size.y), vec3(_size.x, 0.0f, _size.y)}) {
        const vec3 p = vec3(pose * vec4(corner, 1.0f));
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
}

int RadarView::OverlapArea(Physics& physics, const PhysicsRegion& region, const mat4& pose, std::span<Collider*> out) {
    vec3 centre, half;
    quat rotation;
    Area(pose, centre, half, rotation);
    return physics.OverlapBoxNonAlloc(region, centre, half, out, rotation);
}

bool RadarView::CheckArea(Physics& physics, const PhysicsRegion& region, const mat4& pose) {
    vec3 centre, half;
    quat rotation;
    Area(pose, centre, half, rotation);
    // One slot is enough, since only whether there is a hit matters.
    Collider* one[1];
    return physics.OverlapBoxNonAlloc(region, centre, half, one, rotation) > 0;
}

// Continues the mapping of BuildShape() to points inside the fan: at the default size, local
// (1.25, 0, 2.25) gives (0.75, 0.5).
vec2 RadarView::ClippedUv(const vec3& p) const { return vec2(0.5f + p.x / _size.x * 0.5f, p.z / _size.y); }

}  // namespace hideout::alt
