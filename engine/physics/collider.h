#pragma once
// Collider: a shape on a game object that queries, triggers and the character mover see.
// Abstract; see BoxCollider, SphereCollider, CapsuleCollider, MeshCollider, CharacterController.
// Shape fields are plain fields: the physics system picks up changes lazily before the next
// query or step (see docs/physics.md for exactly when).
#include <memory>

#include "engine/core/bounds.h"
#include "engine/core/component.h"
#include "engine/core/math.h"

namespace hideout {

class Physics;
class Rigidbody;
namespace physics_detail {
struct ColliderBody;
struct Prim;
}

class Collider : public Component {
public:
    enum class ShapeType { Box, Sphere, Capsule, Mesh };

    Collider();
    ~Collider() override;

    vec3 center{0.0f};       // shape centre in the object's local space
    bool isTrigger = false;  // triggers report enter/exit and never block the character mover

    // The nearest Rigidbody on this object or up its parent chain, or nullptr.
    Rigidbody* AttachedRigidbody() const;
    // World-space axis-aligned box around the shape (current transform, not the last sync).
    hideout::Bounds Bounds() const;
    // The point of the shape nearest to `point` (world space); `point` itself when inside.
    vec3 ClosestPoint(const vec3& point) const;
    virtual ShapeType Shape() const = 0;
    bool IsCharacterController() const { return isCharacterController_; }

    // Join and leave the physics system (final: shapes add no behaviour of their own).
    void OnEnable() final;
    void OnDisable() final;
    void OnDestroy() final;

protected:
    bool isCharacterController_ = false;  // set by CharacterController (an upright capsule)

private:
    friend class Physics;
    friend class MeshCollider;
    // The shape in world space now (a box, sphere or capsule collider).
    physics_detail::Prim CurrentPrim() const;
    Physics* physics_ = nullptr;
    std::unique_ptr<physics_detail::ColliderBody> body_;
    int slot_ = -1;  // index in Physics' registered list, -1 when not taking part
};

}  // namespace hideout
