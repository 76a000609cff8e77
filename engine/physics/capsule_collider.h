#pragma once
// CapsuleCollider: a capsule around `center` along a local axis; `height` is the full height
// including both caps (never less than 2 * radius).
#include "engine/physics/collider.h"

namespace hideout {

class CapsuleCollider : public Collider {
public:
    float radius = 0.5f;
    float height = 2.0f;
    int direction = 1;  // 0 = x, 1 = y, 2 = z (local axis)
    ShapeType Shape() const override { return ShapeType::Capsule; }
};

}  // namespace hideout
