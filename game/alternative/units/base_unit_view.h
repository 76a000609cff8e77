#pragma once
// BaseUnitView: a unit's place on the ground. Position is (x, z) of its transform (writing it puts
// the unit on height 0); Rotation is its yaw in degrees.
#include "engine/core/component.h"
#include "engine/core/math.h"

namespace hideout::alt {

class BaseUnitView : public Component {
public:
    vec2 Position() const;
    void SetPosition(vec2 position);
    float Rotation() const;
    void SetRotation(float yaw);
};

}  // namespace hideout::alt
