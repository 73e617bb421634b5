// World-space collision shapes and the exact tests between them: overlap of spheres and
// oriented boxes (boxes against boxes by the separating-axis test) and rays against both.
// Colliders turn themselves into these shapes once per physics step; queries do the same.
#pragma once

#include <cstdint>
#include <glm/glm.hpp>

namespace engine {

// Axis-aligned bounds; touching boxes count as overlapping.
struct Aabb {
    glm::vec3 min{0.0f};
    glm::vec3 max{0.0f};
    bool Overlaps(const Aabb& other) const {
        return min.x <= other.max.x && other.min.x <= max.x && min.y <= other.max.y && other.min.y <= max.y &&
               min.z <= other.max.z && other.min.z <= max.z;
    }
};

struct SphereShape {
    glm::vec3 center{0.0f};
    float radius = 0.0f;
};

// An oriented box: unit axes (the transform's rotation) and the half size along each of them.
struct BoxShape {
    glm::vec3 center{0.0f};
    glm::vec3 axes[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    glm::vec3 halfExtents{0.5f};
};

enum class ShapeType : uint8_t { Sphere, Box };

struct WorldShape {
    ShapeType type = ShapeType::Sphere;
    SphereShape sphere;  // valid when type == Sphere
    BoxShape box;        // valid when type == Box

    Aabb Bounds() const {
        if (type == ShapeType::Sphere)
            return {sphere.center - glm::vec3(sphere.radius), sphere.center + glm::vec3(sphere.radius)};
        return BoxBounds();
    }

  private:
    Aabb BoxBounds() const;
};

// Touching shapes overlap, so a body resting against a trigger's face is inside it.
bool Overlap(const SphereShape& a, const SphereShape& b);
bool Overlap(const SphereShape& sphere, const BoxShape& box);
bool Overlap(const BoxShape& a, const BoxShape& b);
// Two spheres, the common case of the step's contacts, are tested here; the rest out of line.
bool OverlapMixed(const WorldShape& a, const WorldShape& b);
inline bool Overlap(const WorldShape& a, const WorldShape& b) {
    if (a.type == ShapeType::Sphere && b.type == ShapeType::Sphere) {
        glm::vec3 d = b.sphere.center - a.sphere.center;
        float reach = a.sphere.radius + b.sphere.radius;
        return glm::dot(d, d) <= reach * reach;
    }
    return OverlapMixed(a, b);
}

struct RayHitInfo {
    float distance = 0.0f;
    glm::vec3 normal{0.0f};
};
// Where a ray (unit direction) first enters the shape within maxDistance. A ray that starts
// inside a shape does not hit it, so a ray cast from inside a body ignores that body.
bool Raycast(const WorldShape& shape, const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
             RayHitInfo& hit);

}  // namespace engine
