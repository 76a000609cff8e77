#pragma once
// CircleRadarView: a seeking unit's short vision all around it, a flat disc on the ground (see
// BaseRadarView). Its rays run from the centre to the rim, the first one straight ahead and the
// others turning towards +x; every ray both shapes the drawing and sees.
#include "game/alternative/units/base_radar_view.h"

namespace hideout::alt {

class CircleRadarView : public BaseRadarView {
public:
    static constexpr float kDefaultRadius = 3.0f;
    static constexpr int kDefaultSegments = 10;
    static constexpr int kMinSegments = 3;    // fewer make no disc
    static constexpr int kMaxSegments = 256;  // more cost casts without showing a rounder disc

    explicit CircleRadarView(float radius = kDefaultRadius, int segments = kDefaultSegments)
        : _radius(radius), _segments(segments) {}

    // --- Layout ---
    float _radius;  // [units] [Limit: finite, > 0]
    int _segments;  // rays on the rim, one triangle each [Limit: kMinSegments .. kMaxSegments]

protected:
    void ValidateLayout() override;
    int RayCount() const override { return _segments; }
    void BuildShape(std::vector<uint32_t>& triangles) override;
    void AreaBox(const mat4& pose, vec3& lo, vec3& hi) const override;
    int OverlapArea(Physics& physics, const PhysicsRegion& region, const mat4& pose, std::span<Collider*> out) override;
    bool CheckArea(Physics& physics, const PhysicsRegion& region, const mat4& pose) override;
    vec2 ClippedUv(const vec3& p) const override;
    vec2 CentreUv() const override { return vec2(0.5f, 0.5f); }
    int FirstSeeingRay() const override { return 1; }
    int LastSeeingRay() const override { return _segments; }
};

}  // namespace hideout::alt
