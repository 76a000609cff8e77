#pragma once
// Rigidbody: marks an object (and the colliders below it) as one moving body. There is no
// dynamics simulation: bodies are kinematic and move only when code moves them. Trigger
// callbacks need a Rigidbody (or a CharacterController) on at least one side.
#include "engine/core/component.h"
#include "engine/core/math.h"

namespace hideout {

class Rigidbody : public Component {
public:
    bool isKinematic = true;  // kept for layouts; every body behaves as kinematic
    bool useGravity = false;  // ignored: nothing is simulated
    float mass = 1.0f;

    vec3 Position() const;
    quat Rotation() const;
    // Set the object's world pose at once; the next query and step see it.
    void MovePosition(const vec3& position);
    void MoveRotation(const quat& rotation);
};

}  // namespace hideout
