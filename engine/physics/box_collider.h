#pragma once
// BoxCollider: an oriented box, `size` in the object's local units around `center`.
#include "engine/physics/collider.h"

namespace hideout {

class BoxCollider : public Collider {
public:
    vec3 size{1.0f};  // full edge lengths before the object's scale
    ShapeType Shape() const override { return ShapeType::Box; }
};

}  // namespace hideout
