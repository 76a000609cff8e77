#pragma once
// RaycastHit: what a ray, line or sphere cast found. QueryTriggerInteraction: whether a query
// reports trigger colliders.
#include <cstdint>
#include <limits>

#include "engine/core/math.h"

namespace hideout {

class Collider;
class Rigidbody;
class Transform;

inline constexpr float kInfinity = std::numeric_limits<float>::infinity();

enum class QueryTriggerInteraction : uint8_t {
    UseGlobal,  // follow Physics::queriesHitTriggers (default true)
    Ignore,     // never report triggers
    Collide,    // always report triggers
};

struct RaycastHit {
    vec3 point{0.0f};       // world-space contact point
    vec3 normal{0.0f};      // world-space surface normal at the point (unit length)
    float distance = 0.0f;  // from the cast's origin along its direction, world units
    Collider* collider = nullptr;
    Rigidbody* rigidbody = nullptr;  // the collider's attached rigid body, or nullptr
    Transform* transform = nullptr;  // the attached rigid body's transform, else the collider's
    int triangleIndex = -1;          // mesh colliders only
};

}  // namespace hideout
