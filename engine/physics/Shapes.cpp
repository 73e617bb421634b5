// Exact shape tests. The box-box test follows the classic 15-axis separating-axis form: the
// three face normals of each box and the nine cross products of their edges.
#include "engine/physics/Shapes.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// Added to the absolute rotation terms so near-parallel edges (whose cross product is almost
// zero) cannot produce a false separating axis from rounding noise.
constexpr float kParallelEpsilon = 1e-6f;

float Dot(const glm::vec3& a, const glm::vec3& b) {
    return glm::dot(a, b);
}

}  // namespace

Aabb WorldShape::BoxBounds() const {
    glm::vec3 extent(0.0f);
    for (int i = 0; i < 3; ++i) extent += glm::abs(box.axes[i]) * box.halfExtents[i];
    return {box.center - extent, box.center + extent};
}

bool Overlap(const SphereShape& a, const SphereShape& b) {
    glm::vec3 d = b.center - a.center;
    float reach = a.radius + b.radius;
    return Dot(d, d) <= reach * reach;
}

bool Overlap(const SphereShape& sphere, const BoxShape& box) {
    // Distance from the sphere centre to the closest point of the box, found in box axes.
    glm::vec3 d = sphere.center - box.center;
    float outside2 = 0.0f;
    for (int i = 0; i < 3; ++i) {
        float along = Dot(d, box.axes[i]);
        float excess = std::abs(along) - box.halfExtents[i];
        if (excess > 0.0f) outside2 += excess * excess;
    }
    return outside2 <= sphere.radius * sphere.radius;
}

bool Overlap(const BoxShape& a, const BoxShape& b) {
    float r[3][3];
    float absR[3][3];
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            r[i][j] = Dot(a.axes[i], b.axes[j]);
            absR[i][j] = std::abs(r[i][j]) + kParallelEpsilon;
        }
    glm::vec3 d = b.center - a.center;
    const float t[3] = {Dot(d, a.axes[0]), Dot(d, a.axes[1]), Dot(d, a.axes[2])};
    const glm::vec3& ea = a.halfExtents;
    const glm::vec3& eb = b.halfExtents;

    for (int i = 0; i < 3; ++i) {  // faces of a
        float rb = eb[0] * absR[i][0] + eb[1] * absR[i][1] + eb[2] * absR[i][2];
        if (std::abs(t[i]) > ea[i] + rb) return false;
    }
    for (int j = 0; j < 3; ++j) {  // faces of b
        float ra = ea[0] * absR[0][j] + ea[1] * absR[1][j] + ea[2] * absR[2][j];
        float dist = t[0] * r[0][j] + t[1] * r[1][j] + t[2] * r[2][j];
        if (std::abs(dist) > ra + eb[j]) return false;
    }
    // Edge pairs: axis a_i x b_j. With (i, i1, i2) and (j, j1, j2) cyclic, the projections are
    // written in a's frame, where a_i x b_j has components only along a_i1 and a_i2.
    for (int i = 0; i < 3; ++i) {
        int i1 = (i + 1) % 3, i2 = (i + 2) % 3;
        for (int j = 0; j < 3; ++j) {
            int j1 = (j + 1) % 3, j2 = (j + 2) % 3;
            float ra = ea[i1] * absR[i2][j] + ea[i2] * absR[i1][j];
            float rb = eb[j1] * absR[i][j2] + eb[j2] * absR[i][j1];
            float dist = t[i2] * r[i1][j] - t[i1] * r[i2][j];
            if (std::abs(dist) > ra + rb) return false;
        }
    }
    return true;
}

bool OverlapMixed(const WorldShape& a, const WorldShape& b) {
    if (a.type == ShapeType::Sphere)
        return b.type == ShapeType::Sphere ? Overlap(a.sphere, b.sphere) : Overlap(a.sphere, b.box);
    return b.type == ShapeType::Sphere ? Overlap(b.sphere, a.box) : Overlap(a.box, b.box);
}

namespace {

bool RaycastSphere(const SphereShape& s, const glm::vec3& origin, const glm::vec3& dir, float maxDistance,
                   RayHitInfo& hit) {
    glm::vec3 m = origin - s.center;
    float c = Dot(m, m) - s.radius * s.radius;
    if (c <= 0.0f) return false;  // starts inside
    float b = Dot(m, dir);
    if (b > 0.0f) return false;  // outside and pointing away
    float disc = b * b - c;
    if (disc < 0.0f) return false;
    float distance = -b - std::sqrt(disc);
    if (distance > maxDistance) return false;
    hit.distance = distance;
    hit.normal = glm::normalize(origin + dir * distance - s.center);
    return true;
}

bool RaycastBox(const BoxShape& box, const glm::vec3& origin, const glm::vec3& dir, float maxDistance,
                RayHitInfo& hit) {
    // Slabs in the box's own axes; the last slab entered gives the distance and the normal.
    glm::vec3 m = origin - box.center;
    float enter = -INFINITY, exit = INFINITY;
    int enterAxis = -1;
    float enterSign = 0.0f;
    for (int i = 0; i < 3; ++i) {
        float o = Dot(m, box.axes[i]);
        float d = Dot(dir, box.axes[i]);
        float h = box.halfExtents[i];
        if (std::abs(d) < 1e-12f) {
            if (std::abs(o) > h) return false;
            continue;
        }
        float t0 = (-h - o) / d, t1 = (h - o) / d;
        float sign = -1.0f;  // entering through the -axis face
        if (t0 > t1) {
            std::swap(t0, t1);
            sign = 1.0f;
        }
        if (t0 > enter) {
            enter = t0;
            enterAxis = i;
            enterSign = sign;
        }
        exit = std::min(exit, t1);
        if (enter > exit) return false;
    }
    if (enterAxis < 0 || enter < 0.0f || enter > maxDistance) return false;  // inside, or too far
    hit.distance = enter;
    hit.normal = box.axes[enterAxis] * enterSign;
    return true;
}

}  // namespace

bool Raycast(const WorldShape& shape, const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
             RayHitInfo& hit) {
    return shape.type == ShapeType::Sphere ? RaycastSphere(shape.sphere, origin, direction, maxDistance, hit)
                                           : RaycastBox(shape.box, origin, direction, maxDistance, hit);
}

}  // namespace engine
