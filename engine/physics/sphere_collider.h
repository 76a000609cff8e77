#pragma once
// SphereCollider: a sphere of `radius` around `center`, scaled by the largest axis of the object.
#include "engine/physics/collider.h"

namespace hideout {

class SphereCollider : public Collider {
public:
    float radius = 0.5f;
    ShapeType Shape() const override { return ShapeType::Sphere; }
};

}  // namespace hideout
