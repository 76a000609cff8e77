/*
 * Stateless joystick steering: Magnitude filters the stick, and Steer turns the transform and
 * returns a velocity. The speed ramp lives in the caller's moveSpeed, which must persist between
 * frames.
 */
#include "game/characters/player_steering.h"

#include <algorithm>
#include <cmath>

#include "engine/core/transform.h"
#include "engine/ui/joystick.h"

namespace hideout::player_steering {

float Magnitude(const Joystick* joystick) {
    if (!joystick || !joystick->IsTouched()) return 0.0f;
    const float m = std::min(kCeiling, glm::length(vec2(joystick->Horizontal(), joystick->Vertical())));
    return m > kDeadZone ? m : 0.0f;
}

vec3 Steer(Transform& t, const Joystick& joystick, float magnitude, float speedMultiplier, float speedCap, float dt,
           float& moveSpeed) {
    // Clamped so that a long frame cannot overshoot; from 0.05 s up, turn and speed reach their
    // targets at once.
    const float k = std::clamp(kResponse * dt, 0.0f, 1.0f);
    const float heading = 90.0f - glm::degrees(std::atan2(joystick.Vertical(), joystick.Horizontal()));
    const quat target = glm::angleAxis(glm::radians(heading), kUp);
    t.SetRotation(glm::normalize(glm::slerp(t.Rotation(), target, k)));
    // With multiplier 1 and cap 8, magnitude 2 gives 6.5, while 3 would give 9.75 and is held at
    // 8.
    const float top = std::min(magnitude * speedMultiplier * kSpeedPerUnit, speedCap);
    moveSpeed = glm::mix(moveSpeed, top, k);
    return t.Forward() * moveSpeed;
}

}  // namespace hideout::player_steering
