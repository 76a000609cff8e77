#pragma once
// Exact geometry used by queries and triggers: a collider's world-space primitive, ray tests,
// overlap tests between primitives (touching counts) and bounds. Internal to the physics module.
#include <glm/mat3x3.hpp>

#include "engine/core/bounds.h"
#include "engine/core/math.h"
#include "engine/physics/collider.h"

class btBvhTriangleMeshShape;

namespace hideout::physics_detail {

struct Prim {
    Collider::ShapeType type = Collider::ShapeType::Sphere;
    vec3 c{0.0f};                                  // centre; capsule: segment mid-point; mesh: object position
    glm::mat3 R{1.0f};                             // box / capsule / mesh orientation (columns are world axes)
    vec3 h{0.0f};                                  // box half extents
    float r = 0.0f;                                // sphere / capsule radius
    float segHalf = 0.0f;                          // capsule: half length of the inner segment
    int axis = 1;                                  // capsule: local axis of the segment
    vec3 a{0.0f}, b{0.0f};                         // capsule: segment ends (world)
    vec3 scale{1.0f};                              // mesh: local scale
    const btBvhTriangleMeshShape* mesh = nullptr;  // mesh triangles (scaled, mesh-local frame)
};

Prim SpherePrim(const vec3& c, float r);
Prim BoxPrim(const vec3& c, const vec3& h, const quat& q);
Prim CapsulePrim(const vec3& c, float r, float segHalf, int axis, const quat& q);
Prim CapsuleBetween(const vec3& a, const vec3& b, float r);

// Ray against a box, sphere or capsule. False when the origin is strictly inside the shape (such a
// ray does not see it) or when nothing is met within maxDist. `d` is unit length.
bool RayPrim(const Prim& p, const vec3& o, const vec3& d, float maxDist, float& t, vec3& n);
bool PointInside(const Prim& p, const vec3& q);
// True when the shapes touch or overlap. Mesh against mesh is never reported.
bool Overlap(const Prim& A, const Prim& B);
vec3 ClosestPoint(const Prim& p, const vec3& q);
hideout::Bounds PrimBounds(const Prim& p);
vec3 ClosestOnTriangle(const vec3& p, const vec3& a, const vec3& b, const vec3& c);

}  // namespace hideout::physics_detail
