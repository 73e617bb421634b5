// Generation of the unit primitives as flat-shaded triangle lists.
#include "platform/desktop/PrimitiveMeshes.h"

#include <cmath>
#include <glm/gtc/constants.hpp>
#include <map>
#include <tuple>

namespace desktop {
namespace {

// Sides around y and bands over the round ends at each level of detail. Ten sides read as
// round and still look chunky; a part a few pixels across cannot show more than six. Spheres
// keep an even number of bands so their equator stays at full width.
struct Resolution {
    int slices, sphereStacks, capsuleStacksPerCap;
};
constexpr Resolution kResolutions[kDetailCount] = {{10, 6, 3}, {8, 4, 2}, {6, 4, 1}};

using Profile = std::vector<glm::vec2>;  // (radius, y) from bottom to top

struct FlatVertex {
    glm::vec3 position, normal;
};

struct Builder {
    std::vector<FlatVertex> vertices;

    // Adds a triangle, turning it so it faces away from the origin (every primitive is
    // convex around its centre); degenerate triangles (at the poles) are skipped.
    void Triangle(glm::vec3 a, glm::vec3 b, glm::vec3 c) {
        glm::vec3 n = glm::cross(b - a, c - a);
        const float area = glm::length(n);
        if (area < 1e-7f) return;
        n /= area;
        if (glm::dot(n, (a + b + c) / 3.0f) < 0) {
            std::swap(b, c);
            n = -n;
        }
        for (const glm::vec3& p : {a, b, c}) vertices.push_back({p, n});
    }
    void Quad(glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d) {
        Triangle(a, b, c);
        Triangle(a, c, d);
    }
};

glm::vec3 OnRing(glm::vec2 profilePoint, int slice, int slices) {
    const float angle = glm::two_pi<float>() * static_cast<float>(slice) / static_cast<float>(slices);
    return {profilePoint.x * std::cos(angle), profilePoint.y, profilePoint.x * std::sin(angle)};
}

// Revolves a profile around y; each band between two profile points is a ring of quads.
void Lathe(Builder& b, const Profile& profile, int slices) {
    for (size_t i = 0; i + 1 < profile.size(); ++i)
        for (int s = 0; s < slices; ++s)
            b.Quad(OnRing(profile[i], s, slices), OnRing(profile[i], s + 1, slices),
                   OnRing(profile[i + 1], s + 1, slices), OnRing(profile[i + 1], s, slices));
}

Profile SphereProfile(int stacks) {
    Profile p;
    for (int i = 0; i <= stacks; ++i) {
        const float t = glm::pi<float>() * static_cast<float>(i) / static_cast<float>(stacks);
        p.push_back({0.5f * std::sin(t), -0.5f * std::cos(t)});
    }
    return p;
}

Profile CapsuleProfile(int stacksPerCap) {
    Profile p;
    for (int i = 0; i <= stacksPerCap; ++i) {
        const float t = glm::half_pi<float>() * static_cast<float>(i) / static_cast<float>(stacksPerCap);
        p.push_back({0.5f * std::sin(t), -0.5f - 0.5f * std::cos(t)});
    }
    for (int i = 0; i <= stacksPerCap; ++i) {
        const float t = glm::half_pi<float>() * static_cast<float>(i) / static_cast<float>(stacksPerCap);
        p.push_back({0.5f * std::cos(t), 0.5f + 0.5f * std::sin(t)});
    }
    return p;
}

void Box(Builder& b) {
    const float h = 0.5f;
    auto v = [h](int x, int y, int z) { return glm::vec3(x ? h : -h, y ? h : -h, z ? h : -h); };
    b.Quad(v(0, 0, 0), v(1, 0, 0), v(1, 1, 0), v(0, 1, 0));  // -z
    b.Quad(v(0, 0, 1), v(1, 0, 1), v(1, 1, 1), v(0, 1, 1));  // +z
    b.Quad(v(0, 0, 0), v(0, 1, 0), v(0, 1, 1), v(0, 0, 1));  // -x
    b.Quad(v(1, 0, 0), v(1, 1, 0), v(1, 1, 1), v(1, 0, 1));  // +x
    b.Quad(v(0, 0, 0), v(1, 0, 0), v(1, 0, 1), v(0, 0, 1));  // -y
    b.Quad(v(0, 1, 0), v(1, 1, 0), v(1, 1, 1), v(0, 1, 1));  // +y
}

void QuadFacingBack(Builder& b) {
    // Wound to face -z (towards a camera looking along +z); Triangle's outward rule does
    // not apply to a flat face through the origin, so it is written directly.
    const glm::vec3 n{0, 0, -1};
    const glm::vec3 ll{-0.5f, -0.5f, 0}, lr{0.5f, -0.5f, 0}, ur{0.5f, 0.5f, 0}, ul{-0.5f, 0.5f, 0};
    for (const glm::vec3& p : {ll, ul, ur, ll, ur, lr}) b.vertices.push_back({p, n});
}

// Merges the vertices at one position into a shared vertex whose normal is the average of
// the faces meeting there.
PrimitiveMesh Index(const std::vector<FlatVertex>& flat) {
    auto key = [](glm::vec3 p) {
        return std::make_tuple(std::lround(p.x * 1e4f), std::lround(p.y * 1e4f), std::lround(p.z * 1e4f));
    };
    PrimitiveMesh mesh;
    std::map<std::tuple<long, long, long>, uint16_t> slots;
    std::vector<glm::vec3> sums;
    for (const FlatVertex& v : flat) {
        auto [it, added] = slots.try_emplace(key(v.position), static_cast<uint16_t>(mesh.vertices.size()));
        if (added) {
            mesh.vertices.push_back({v.position, glm::vec3(0)});
            sums.push_back(glm::vec3(0));
        }
        sums[it->second] += v.normal;
        mesh.indices.push_back(it->second);
    }
    for (size_t i = 0; i < mesh.vertices.size(); ++i)
        mesh.vertices[i].normal = glm::length(sums[i]) > 1e-6f ? glm::normalize(sums[i]) : glm::vec3(0, 1, 0);
    return mesh;
}

}  // namespace

PrimitiveMesh BuildPrimitive(engine::PrimitiveShape shape, MeshDetail detail) {
    using engine::PrimitiveShape;
    const Resolution& r = kResolutions[static_cast<int>(detail)];
    Builder b;
    switch (shape) {
        case PrimitiveShape::Box:
            Box(b);
            break;
        case PrimitiveShape::Sphere:
            Lathe(b, SphereProfile(r.sphereStacks), r.slices);
            break;
        case PrimitiveShape::Cylinder:
            Lathe(b, {{0, -1}, {0.5f, -1}, {0.5f, 1}, {0, 1}}, r.slices);
            break;
        case PrimitiveShape::Capsule:
            Lathe(b, CapsuleProfile(r.capsuleStacksPerCap), r.slices);
            break;
        case PrimitiveShape::Cone:
            Lathe(b, {{0, -1}, {0.5f, -1}, {0, 1}}, r.slices);
            break;
        case PrimitiveShape::Quad:
            QuadFacingBack(b);
            break;
    }
    return Index(b.vertices);
}

PrimitiveMesh Faceted(const PrimitiveMesh& shared) {
    PrimitiveMesh mesh;
    mesh.vertices.reserve(shared.indices.size());
    mesh.indices.reserve(shared.indices.size());
    for (size_t i = 0; i + 2 < shared.indices.size(); i += 3) {
        const glm::vec3 a = shared.vertices[shared.indices[i]].position;
        const glm::vec3 b = shared.vertices[shared.indices[i + 1]].position;
        const glm::vec3 c = shared.vertices[shared.indices[i + 2]].position;
        const glm::vec3 n = glm::normalize(glm::cross(b - a, c - a));
        for (const glm::vec3& p : {a, b, c}) {
            mesh.indices.push_back(static_cast<uint16_t>(mesh.vertices.size()));
            mesh.vertices.push_back({p, n});
        }
    }
    return mesh;
}

}  // namespace desktop
