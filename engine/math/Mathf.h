// Maths helpers with the meanings game code expects: angles in degrees, y up, rotations about
// the vertical axis measured clockwise seen from above (+z towards +x).
#pragma once

#include <algorithm>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine::Mathf {

inline constexpr float PI = 3.14159265358979323846f;
inline constexpr float Deg2Rad = PI / 180.0f;
inline constexpr float Rad2Deg = 180.0f / PI;

inline float Clamp(float v, float lo, float hi) {
    return std::min(std::max(v, lo), hi);
}
inline float Clamp01(float v) {
    return Clamp(v, 0.0f, 1.0f);
}
float Lerp(float a, float b, float t);  // t clamped to 0..1
float MoveTowards(float current, float target, float maxDelta);
float Repeat(float t, float length);
float DeltaAngle(float current, float target);  // shortest difference in degrees, -180..180

glm::vec3 Lerp(const glm::vec3& a, const glm::vec3& b, float t);
glm::vec3 MoveTowards(const glm::vec3& current, const glm::vec3& target, float maxDistance);
float Distance(const glm::vec3& a, const glm::vec3& b);
float Angle(const glm::vec3& from, const glm::vec3& to);

// Rotation from Euler angles in degrees, applied z, then x, then y.
glm::quat Euler(float x, float y, float z);
inline glm::quat Euler(const glm::vec3& e) {
    return Euler(e.x, e.y, e.z);
}
glm::vec3 ToEuler(const glm::quat& q);  // degrees, each in 0..360
// Normalised interpolation of rotations (t clamped to 0..1), taking the short way round.
inline glm::quat Lerp(const glm::quat& a, const glm::quat& b, float t) {
    t = Clamp01(t);
    const glm::quat end = glm::dot(a, b) < 0.0f ? -b : b;
    return glm::normalize(glm::quat(a.w + (end.w - a.w) * t, a.x + (end.x - a.x) * t, a.y + (end.y - a.y) * t,
                                    a.z + (end.z - a.z) * t));
}
glm::quat Slerp(const glm::quat& a, const glm::quat& b, float t);
// Rotation whose forward (+z) looks along direction, with up as close to 'up' as possible.
glm::quat LookRotation(const glm::vec3& direction, const glm::vec3& up = glm::vec3(0, 1, 0));

}  // namespace engine::Mathf
