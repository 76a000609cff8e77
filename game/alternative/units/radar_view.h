#pragma once
// RadarView: a seeking unit's forward vision, a flat fan on the ground with its apex at the unit
// and a straight far edge (see BaseRadarView). Nine rays fan out to the far edge; the five middle
// ones see, the two outer ones on each side only shape the drawing.
#include "engine/core/math.h"
#include "game/alternative/units/base_radar_view.h"

namespace hideout::alt {

class RadarView : public BaseRadarView {
public:
    static constexpr int kRays = 9;
    static constexpr vec2 kDefaultSize{2.5f, 4.5f};

    explicit RadarView(vec2 size = kDefaultSize) : _size(size) {}

    // --- Layout ---
    // [units] x = half width of the far edge, y = depth of the fan. [Limit: both finite, > 0]
    vec2 _size;

protected:
    void ValidateLayout() override;
    int RayCount() const override { return kRays; }
    void BuildShape(std::vector<uint32_t>& triangles) override;
    void AreaBox(const mat4& pose, vec3& lo, vec3& hi) const override;
    int OverlapArea(Physics& physics, const PhysicsRegion& region, const mat4& pose, std::span<Collider*> out) override;
    bool CheckArea(Physics& physics, const PhysicsRegion& region, const mat4& pose) override;
    vec2 ClippedUv(const vec3& p) const override;
    vec2 CentreUv() const override { return vec2(0.5f, 0.0f); }
    int FirstSeeingRay() const override { return 3; }
    int LastSeeingRay() const override { return 7; }

private:
    // The fan's box: centre (world), half extents, rotation; `pose` is the view's local-to-world matrix.
    void Area(const mat4& pose, vec3& centre, vec3& halfExtents, quat& rotation) const;
};

}  // namespace hideout::alt
