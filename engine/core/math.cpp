/*
 * Implements the engine's rotation, angle and stepping helpers on top of glm. Public angles are
 * degrees and are turned into radians only around the trigonometry. Inputs without a usable
 * direction or range get a fixed answer instead of a division by zero, and Repeat is the shared
 * wrap-around for the angle functions.
 */
#include "engine/core/math.h"

#include <algorithm>
#include <cmath>

namespace hideout {

quat EulerToQuat(const vec3& d) {
    const vec3 r = glm::radians(d);
    const quat qx = glm::angleAxis(r.x, vec3(1, 0, 0));
    const quat qy = glm::angleAxis(r.y, vec3(0, 1, 0));
    const quat qz = glm::angleAxis(r.z, vec3(0, 0, 1));
    // The rightmost factor acts first; QuatToEuler relies on this order.
    return qy * qx * qz;
}

vec3 QuatToEuler(const quat& qIn) {
    const quat q = glm::normalize(qIn);
    const glm::mat3 m = glm::mat3_cast(q);
    // m = Ry * Rx * Rz; column-major: m[col][row].
    const float sx = std::clamp(-m[2][1], -1.0f, 1.0f);
    float x = std::asin(sx);
    float y, z;
    // Near a pitch of +/-90 degrees y and z turn about the same axis, so the whole turn goes to y
    // and z becomes 0.
    if (std::fabs(sx) < 0.9999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0.0f;
    }
    vec3 deg = glm::degrees(vec3(x, y, z));
    for (int i = 0; i < 3; ++i) deg[i] = Repeat(deg[i], 360.0f);
    return deg;
}

quat LookRotation(const vec3& forward, const vec3& up) {
    const float len = glm::length(forward);
    if (len < 1e-6f) return quat(1, 0, 0, 0);
    const vec3 f = forward / len;
    vec3 r = glm::cross(up, f);
    // `forward` is parallel to `up`, so another reference axis is tried; +x is the last resort
    // when that is parallel too.
    if (glm::length(r) < 1e-6f) r = glm::cross(vec3(0, 0, -1), f);
    if (glm::length(r) < 1e-6f) r = vec3(1, 0, 0);
    r = glm::normalize(r);
    const vec3 u = glm::cross(f, r);
    glm::mat3 m(r, u, f);
    return glm::normalize(glm::quat_cast(m));
}

float AngleBetween(const vec3& a, const vec3& b) {
    const float la = glm::length(a), lb = glm::length(b);
    if (la < 1e-9f || lb < 1e-9f) return 0.0f;
    // Rounding can push the cosine slightly past 1, where acos would give NaN.
    return glm::degrees(std::acos(std::clamp(glm::dot(a, b) / (la * lb), -1.0f, 1.0f)));
}

float SignedAngle(const vec3& from, const vec3& to, const vec3& axis) {
    const float a = AngleBetween(from, to);
    // From +z to +x about +y gives +90; about -y it gives -90.
    return glm::dot(axis, glm::cross(from, to)) < 0 ? -a : a;
}

float MoveTowards(float c, float t, float d) {
    if (std::fabs(t - c) <= d) return t;
    return c + (t > c ? d : -d);
}

vec3 MoveTowards(const vec3& c, const vec3& t, float d) {
    const vec3 diff = t - c;
    const float len = glm::length(diff);
    if (len <= d || len == 0.0f) return t;
    return c + diff / len * d;
}

quat RotateTowards(const quat& c, const quat& t, float maxDegrees) {
    // q and -q are the same rotation, hence the absolute value; the dot is the cosine of half the
    // angle.
    const float dot = std::clamp(std::fabs(glm::dot(glm::normalize(c), glm::normalize(t))), 0.0f, 1.0f);
    const float angle = glm::degrees(2.0f * std::acos(dot));
    if (angle <= maxDegrees || angle < 1e-4f) return t;
    return glm::slerp(c, t, maxDegrees / angle);
}

float Repeat(float t, float length) {
    // floor handles negatives: Repeat(-90, 360) is -90 + 360 = 270.
    float r = t - std::floor(t / length) * length;
    if (r >= length) r -= length;
    return std::clamp(r, 0.0f, length);
}

float DeltaAngle(float current, float target) {
    // From 350 to 10, -340 wraps to 20; from 10 to 350, 340 becomes -20.
    float d = Repeat(target - current, 360.0f);
    if (d > 180.0f) d -= 360.0f;
    return d;
}

float InverseLerp(float a, float b, float v) {
    if (a == b) return 0.0f;
    return std::clamp((v - a) / (b - a), 0.0f, 1.0f);
}

bool IsFinite(const vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

}  // namespace hideout
