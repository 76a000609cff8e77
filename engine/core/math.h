#pragma once
// Math conventions: y is up, z is forward, x is right (a left-handed view, as the renderer draws
// it); angles in degrees at every interface. A turn of +90 degrees about the up axis maps +z onto +x.
#include <climits>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace hideout {

using glm::mat4;
using glm::quat;
using glm::vec2;
using glm::vec3;
using glm::vec4;

// Colours are linear RGBA in 0..1.
using Color = glm::vec4;

inline constexpr vec3 kUp{0, 1, 0};
inline constexpr vec3 kForward{0, 0, 1};
inline constexpr vec3 kRight{1, 0, 0};

// Rotation from Euler angles in degrees, applied z first, then x, then y.
quat EulerToQuat(const vec3& degrees);
// Euler angles in degrees (each in [0, 360)) of a rotation, inverse of EulerToQuat.
vec3 QuatToEuler(const quat& q);
// Rotation that looks along `forward` with `up` as close to up as possible.
quat LookRotation(const vec3& forward, const vec3& up = kUp);
// Angle in degrees between two directions.
float AngleBetween(const vec3& a, const vec3& b);
// Signed angle in degrees from `from` to `to` about `axis`.
float SignedAngle(const vec3& from, const vec3& to, const vec3& axis);
// Moves `current` towards `target` by at most `maxDelta`.
float MoveTowards(float current, float target, float maxDelta);
vec3 MoveTowards(const vec3& current, const vec3& target, float maxDelta);
// Rotates `current` towards `target` by at most `maxDegrees`.
quat RotateTowards(const quat& current, const quat& target, float maxDegrees);
float Repeat(float t, float length);
float DeltaAngle(float current, float target);
float InverseLerp(float a, float b, float v);
bool IsFinite(const vec3& v);
// a + b held at the ends of int's range instead of overflowing (counters and balances that a long
// life or a hand-edited save may push to the edge).
inline constexpr int SaturatingAdd(int a, int b) {
    const long long sum = static_cast<long long>(a) + b;
    return sum > INT_MAX ? INT_MAX : sum < INT_MIN ? INT_MIN : static_cast<int>(sum);
}

}  // namespace hideout
