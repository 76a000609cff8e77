#pragma once
// CharacterController: an upright capsule mover. Move() sweeps it through the world with
// collide-and-slide, climbs steps up to `stepOffset`, refuses slopes steeper than `slopeLimit`
// and never passes through colliders its layer collides with. It is itself a collider (queries
// see it, triggers report it). The object's scale does not affect the capsule.
#include <cstdint>

#include "engine/physics/collider.h"

namespace hideout {

enum class CollisionFlags : uint32_t { None = 0, Sides = 1, Above = 2, Below = 4 };
inline CollisionFlags operator|(CollisionFlags a, CollisionFlags b) {
    return CollisionFlags(uint32_t(a) | uint32_t(b));
}
inline CollisionFlags operator&(CollisionFlags a, CollisionFlags b) {
    return CollisionFlags(uint32_t(a) & uint32_t(b));
}
inline CollisionFlags& operator|=(CollisionFlags& a, CollisionFlags b) { return a = a | b; }
inline bool Any(CollisionFlags f) { return f != CollisionFlags::None; }

class CharacterController : public Collider {
public:
    CharacterController() { isCharacterController_ = true; }

    // `center` (inherited) is the capsule centre relative to the object's position.
    float height = 2.0f;  // full height including caps
    float radius = 0.5f;
    float slopeLimit = 45.0f;        // degrees; steeper surfaces act as walls
    float stepOffset = 0.3f;         // highest step climbed without jumping, units
    float skinWidth = 0.08f;         // gap kept to surfaces, units
    float minMoveDistance = 0.001f;  // shorter moves are ignored, units

    // Read only (written by Move): grounded after the last move, the last move's velocity in
    // units per second and what it touched.
    bool isGrounded = false;
    vec3 velocity{0.0f};
    CollisionFlags collisionFlags = CollisionFlags::None;

    // Moves by `motion` (world units). NaN or infinite motion is logged and ignored.
    CollisionFlags Move(const vec3& motion);
    // Moves horizontally by `speed` (units per second, y ignored) times the frame's delta time,
    // with gravity pulling down; returns isGrounded.
    bool SimpleMove(const vec3& speed);

    ShapeType Shape() const override { return ShapeType::Capsule; }

private:
    float fallSpeed_ = 0.0f;          // SimpleMove's accumulated downward speed, units per second
    bool loggedBadPosition_ = false;  // a non-finite position is reported once, not every frame
};

}  // namespace hideout
