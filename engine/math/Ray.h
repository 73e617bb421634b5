// A half-line in world space: picking rays from cameras and physics ray casts.
#pragma once

#include <glm/glm.hpp>

namespace engine {

struct Ray {
    glm::vec3 origin{0.0f};
    glm::vec3 direction{0, 0, 1};  // unit length

    Ray() = default;
    Ray(const glm::vec3& o, const glm::vec3& d) : origin(o), direction(glm::normalize(d)) {}
    glm::vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

}  // namespace engine
