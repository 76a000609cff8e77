#pragma once
// The joystick steering both player controllers share: dead zone and ceiling of the stick, the
// turn towards the pushed direction and the speed ramp.
#include "engine/core/math.h"

namespace hideout {

class Joystick;
class Transform;

namespace player_steering {

inline constexpr float kDeadZone = 0.25f;      // magnitudes up to this do not move
inline constexpr float kCeiling = 3.5f;        // larger magnitudes count as this
inline constexpr float kSpeedPerUnit = 3.25f;  // [units/s] top speed per unit of magnitude
inline constexpr float kResponse = 20.0f;      // per second, turn and speed ramp

// The joystick magnitude clamped to the ceiling, or 0 when the stick is not touched or inside
// the dead zone.
float Magnitude(const Joystick* joystick);
// Turns `t` towards the stick heading and ramps `moveSpeed` towards the top speed (capped at
// `speedCap`); returns the velocity along the new forward direction.
vec3 Steer(Transform& t, const Joystick& joystick, float magnitude, float speedMultiplier, float speedCap, float dt,
           float& moveSpeed);

}  // namespace player_steering
}  // namespace hideout
