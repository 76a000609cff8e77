#pragma once
// BaseRadarView: what a seeking unit's two radar views share. A view is a flat mesh in its own
// local ground plane (y = 0, +z ahead of the unit) made of rays from its origin; every other frame
// the rays are cut short where obstacles stop them, so the drawn shape never reaches through a
// wall, and GetSeenVictim() asks whether a victim stands on one of the cut rays. RadarView (the
// fan ahead) and CircleRadarView (the disc around) differ only in shape, in which rays see and in
// the area test.
//
// Layout values (the holder, the renderer and each shape's size) are read when the view is first
// enabled, where the mesh is built: give them to the constructor, or add the view to an inactive
// object and set them before activating it. A value the view cannot use is logged there and
// replaced by its default.
//
// When a clipping update casts its rays (see docs/alternative.md): not when no obstacle is in the
// area and nothing was cut at the last update (the full shape stands), and not when the view's
// world pose and every obstacle in the area (which colliders, and each one's pose and shape in the
// collision world: Physics::ColliderVersion) are what they were at the last update that cast (the
// rays would find the same). The mesh is rewritten only when a ray's hit distance changed.
// Nothing is allocated after the build.
#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/layers.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/physics/physics.h"

namespace hideout {
class Collider;
class Mesh;
class MeshFilter;
class MeshRenderer;
}  // namespace hideout

namespace hideout::alt {

class BaseRadarView : public Component {
public:
    // --- Layout ---
    Ref<MeshFilter> _meshHolder;      // receives the built mesh (empty: a MeshFilter on this object)
    Ref<MeshRenderer> _meshRenderer;  // draws it with the layout's material; gets the mesh without a holder

    ~BaseRadarView() override;

    // Builds the mesh at the first enabling; later enablings keep the shape it had.
    void OnEnable() override;
    // The clipping update, on this view's frames only (every other frame, see IsEven()).
    void LateUpdate() override;

    // The collider of a victim (a collider on the "Victim" layer) that one of this view's seeing
    // rays, as cut at the last clipping update, touches; nullptr when none does or the view is not
    // built. Any collider on that layer counts, so the caller looks up the unit it belongs to and
    // skips it when there is none. The pointer is for the caller's frame only: keep a Ref.
    Collider* GetSeenVictim();
    // The world point of the local point `v`.
    vec3 Convert(const vec3& v) const;

    // The clipping update at once, whatever the frame (the frame step calls it on its frames).
    void UpdateClipping();

    // --- Inspection ---
    bool IsBuilt() const { return _mesh != nullptr; }
    // Updates on odd frames when true, on even frames when false; drawn at random at the build.
    bool IsEven() const { return _isEven; }
    // The full shape and the shape as cut at the last update that changed it (index 0: the origin).
    std::span<const vec3> Vertices() const { return _vertices; }
    std::span<const vec3> ClippedVertices() const { return _tempVertices; }
    std::span<const vec2> ClippedUvs() const { return _tempUvs; }
    // [units] each ray's hit distance at the last update that cast; 0 = no hit.
    std::span<const float> LinecastDistances() const { return _linecastDistances; }
    const std::shared_ptr<Mesh>& GetMesh() const { return _mesh; }
    // Clipping line casts made since the build (the seeing casts not counted).
    uint64_t LinecastCount() const { return linecastCount_; }

protected:
    BaseRadarView();

    // The shape's own step of the build: checks (and repairs, logged) its layout values.
    virtual void ValidateLayout() = 0;
    // Ray count R: the arrays hold R + 1 entries, index 0 being the origin.
    virtual int RayCount() const = 0;
    // Fills _vertices, _uvs (R + 1 each) and the triangles.
    virtual void BuildShape(std::vector<uint32_t>& triangles) = 0;
    // A world box around the view's area, the view's local-to-world matrix being `pose`.
    virtual void AreaBox(const mat4& pose, vec3& lo, vec3& hi) const = 0;
    // Colliders of the region's mask in the view's area, written to `out` (up to its size); how
    // many. The region holds the area and the rays.
    virtual int OverlapArea(Physics& physics, const PhysicsRegion& region, const mat4& pose, std::span<Collider*> out) = 0;
    // True when a collider of the region's mask is in the view's area (the region holds it).
    virtual bool CheckArea(Physics& physics, const PhysicsRegion& region, const mat4& pose) = 0;
    // The texture coordinate of a cut ray's end `p` (local), and of the origin.
    virtual vec2 ClippedUv(const vec3& p) const = 0;
    virtual vec2 CentreUv() const = 0;
    // The rays that see, inclusive.
    virtual int FirstSeeingRay() const = 0;
    virtual int LastSeeingRay() const = 0;

    // "<view>' of '<unit>", for log lines.
    std::string Describe() const;

    std::vector<vec3> _vertices;  // the full shape, local
    std::vector<vec2> _uvs;
    std::vector<float> _distances;          // length of each full ray (index 0 stays 0)
    std::vector<float> _tempDistances;      // hit distances at the last update that changed the shape
    std::vector<vec3> _tempVertices;        // the cut shape
    std::vector<vec2> _tempUvs;             // its texture coordinates
    std::vector<float> _linecastDistances;  // each ray's hit distance at the latest cast; 0 = none
    std::vector<vec3> _rayEnds;             // world ends of the rays at the latest update (index 0 unused)
    bool _isEven = false;
    std::shared_ptr<Mesh> _mesh;
    LayerMask _layerMask = 0;        // what stops the rays: every layer but "Victim"
    LayerMask _victimLayerMask = 0;  // "Victim"

private:
    // What the rays' hits depend on, kept from the last update that cast: the view's pose and
    // each obstacle in the area.
    struct Obstacle {
        uint64_t id = 0;
        uint64_t version = 0;  // Physics::ColliderVersion: its pose and shape in the collision world
    };
    static constexpr int kMaxObstacles = 32;  // more in the area: always cast

    void Build();
    void HandMeshToHolder();
    void WriteMesh();
    // Fills obstacles_ from the area; false when there were more than it holds.
    bool GatherObstacles(Physics& physics, const mat4& pose, const vec3& origin);
    // Gathers `region` round the area and the full rays from `origin` (their world ends to
    // _rayEnds) with `mask`.
    void GatherAround(Physics& physics, const mat4& pose, const vec3& origin, LayerMask mask, PhysicsRegion& region);
    bool SameAsLastCast(const mat4& pose) const;
    void RememberCast(const mat4& pose);

    // The colliders round the area and the rays, gathered once per update for the area test
    // and every ray (the same answers as asking the whole world).
    PhysicsRegion region_;
    PhysicsRegion victimRegion_;  // the same for the seeing rays, with the victims' mask
    std::array<Collider*, kMaxObstacles + 1> overlapBuffer_{};
    std::array<Obstacle, kMaxObstacles> obstacles_{};
    int obstacleCount_ = 0;
    std::array<Obstacle, kMaxObstacles> lastObstacles_{};
    int lastObstacleCount_ = 0;
    mat4 lastPose_{1.0f};  // the view's local-to-world matrix
    bool lastCastKnown_ = false;
    uint64_t linecastCount_ = 0;
};

}  // namespace hideout::alt
