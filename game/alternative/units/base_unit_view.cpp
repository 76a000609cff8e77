/*
 * Position goes through the transform's Position while yaw goes through its local Euler angles, so
 * yaw is relative to a parent; writing yaw also zeroes pitch and roll.
 */
#include "game/alternative/units/base_unit_view.h"

#include "engine/core/transform.h"

namespace hideout::alt {

vec2 BaseUnitView::Position() const {
    const vec3 p = GetTransform().Position();
    return vec2(p.x, p.z);
}

void BaseUnitView::SetPosition(vec2 position) { GetTransform().SetPosition(vec3(position.x, 0.0f, position.y)); }

float BaseUnitView::Rotation() const { return GetTransform().LocalEulerAngles().y; }

void BaseUnitView::SetRotation(float yaw) { GetTransform().SetLocalEulerAngles(vec3(0.0f, yaw, 0.0f)); }

}  // namespace hideout::alt
