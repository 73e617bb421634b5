/*
 * Scalar, vector and quaternion helpers that keep no state between calls. Angles come in and go
 * out in degrees and become radians only around the trigonometry. Repeat does the wrapping for
 * DeltaAngle and ToEuler, and ToEuler relies on the turn order that Euler builds.
 */
#include "engine/math/Mathf.h"

#include <algorithm>
#include <cmath>

namespace engine::Mathf {

float Lerp(float a, float b, float t) {
    return a + (b - a) * Clamp01(t);
}

float MoveTowards(float current, float target, float maxDelta) {
    if (std::abs(target - current) <= maxDelta) return target;
    return current + (target > current ? maxDelta : -maxDelta);
}

float Repeat(float t, float length) {
    // The floor wraps negatives upward: Repeat(-90, 360) is -90 + 360 = 270. Rounding can land a
    // tiny negative t on length itself.
    return Clamp(t - std::floor(t / length) * length, 0.0f, length);
}

float DeltaAngle(float current, float target) {
    float delta = Repeat(target - current, 360.0f);
    // From 350 to 10, -340 wraps to 20; from 10 to 350, 340 folds to -20.
    return delta > 180.0f ? delta - 360.0f : delta;
}

glm::vec3 Lerp(const glm::vec3& a, const glm::vec3& b, float t) {
    return a + (b - a) * Clamp01(t);
}

glm::vec3 MoveTowards(const glm::vec3& current, const glm::vec3& target, float maxDistance) {
    glm::vec3 delta = target - current;
    float dist = glm::length(delta);
    // A negative maxDistance passes the first test even at zero distance, where the division below
    // would give NaN.
    if (dist <= maxDistance || dist == 0.0f) return target;
    return current + delta / dist * maxDistance;
}

float Distance(const glm::vec3& a, const glm::vec3& b) {
    return glm::length(a - b);
}

float Angle(const glm::vec3& from, const glm::vec3& to) {
    float denom = std::sqrt(glm::dot(from, from) * glm::dot(to, to));
    if (denom < 1e-15f) return 0.0f;
    // Rounding can push the cosine just past 1, where acos gives NaN.
    return std::acos(Clamp(glm::dot(from, to) / denom, -1.0f, 1.0f)) * Rad2Deg;
}

glm::quat Euler(float x, float y, float z) {
    // A turn of zero about an axis is the identity, so it is left out: most turns in a frame
    // (headings, a pivot's swing) are about one axis, and each axis costs a sine and a cosine.
    glm::quat q = y != 0 ? glm::angleAxis(y * Deg2Rad, glm::vec3(0, 1, 0)) : glm::quat(1, 0, 0, 0);
    if (x != 0) q = q * glm::angleAxis(x * Deg2Rad, glm::vec3(1, 0, 0));
    if (z != 0) q = q * glm::angleAxis(z * Deg2Rad, glm::vec3(0, 0, 1));
    return q;
}

glm::vec3 ToEuler(const glm::quat& q) {
    // Inverse of Euler(): y * x * z order.
    glm::mat3 m = glm::mat3_cast(q);
    float sx = Clamp(-m[2][1], -1.0f, 1.0f);
    float x = std::asin(sx);
    float y, z;
    // Near x = 90 or -90 the y and z turns share one axis, so z becomes 0 and y takes the whole
    // turn.
    if (std::abs(sx) < 0.9999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0;
    }
    auto wrap = [](float deg) { return Repeat(deg, 360.0f) == 360.0f ? 0.0f : Repeat(deg, 360.0f); };
    return {wrap(x * Rad2Deg), wrap(y * Rad2Deg), wrap(z * Rad2Deg)};
}

glm::quat Slerp(const glm::quat& a, const glm::quat& b, float t) {
    return glm::slerp(a, b, Clamp01(t));
}

glm::quat LookRotation(const glm::vec3& direction, const glm::vec3& up) {
    if (glm::dot(direction, direction) < 1e-12f) return glm::quat(1, 0, 0, 0);
    glm::vec3 f = glm::normalize(direction);
    // An up nearly parallel to f leaves no sideways axis, so +z replaces it.
    glm::vec3 u = std::abs(glm::dot(f, glm::normalize(up))) > 0.9999f ? glm::vec3(0, 0, 1) : up;
    return glm::quatLookAtLH(f, u);
}

}  // namespace engine::Mathf
