// The unit primitives: sizes as documented, closed outward-facing surfaces, usable normals.
#include <gtest/gtest.h>

#include <map>

#include "platform/desktop/PrimitiveMeshes.h"

namespace desktop {
namespace {

using engine::PrimitiveShape;

// One shape with the corners of the bounding box its vertices should fill.
struct ShapeCase {
    PrimitiveShape shape;
    const char* name;
    glm::vec3 min, max;
};

TEST(PrimitiveMeshesTest, ShapesHaveTheirUnitSizeAndFaceOutwards) {
    const ShapeCase cases[] = {
        {PrimitiveShape::Box, "box", glm::vec3(-0.5f), glm::vec3(0.5f)},
        {PrimitiveShape::Sphere, "sphere", glm::vec3(-0.5f), glm::vec3(0.5f)},
        {PrimitiveShape::Cylinder, "cylinder", {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}},
        {PrimitiveShape::Capsule, "capsule", {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}},
        {PrimitiveShape::Cone, "cone", {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}},
        {PrimitiveShape::Quad, "quad", {-0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}},
    };
    for (const ShapeCase& c : cases) {
        SCOPED_TRACE(c.name);
        const PrimitiveMesh mesh = BuildPrimitive(c.shape);
        ASSERT_FALSE(mesh.indices.empty());
        ASSERT_EQ(mesh.indices.size() % 3, 0u);
        glm::vec3 lo(1e9f), hi(-1e9f);
        for (const MeshVertex& v : mesh.vertices) {
            lo = glm::min(lo, v.position);
            hi = glm::max(hi, v.position);
            EXPECT_NEAR(glm::length(v.smoothNormal), 1.0f, 1e-4f);
        }
        // Round shapes are polygons inscribed in their circle: ten sides reach 95% of it.
        for (int axis = 0; axis < 3; ++axis) {
            EXPECT_NEAR(lo[axis], c.min[axis], 0.03f) << "axis " << axis;
            EXPECT_NEAR(hi[axis], c.max[axis], 0.03f) << "axis " << axis;
        }
        // Every triangle winds so its right-handed normal points away from the centre (the
        // quad, flat through the centre, faces -z).
        for (size_t i = 0; i < mesh.indices.size(); i += 3) {
            ASSERT_LT(mesh.indices[i + 2], mesh.vertices.size());
            const glm::vec3 a = mesh.vertices[mesh.indices[i]].position;
            const glm::vec3 b = mesh.vertices[mesh.indices[i + 1]].position;
            const glm::vec3 d = mesh.vertices[mesh.indices[i + 2]].position;
            const glm::vec3 n = glm::cross(b - a, d - a);
            ASSERT_GT(glm::length(n), 1e-7f) << "degenerate triangle " << i / 3;
            const glm::vec3 outward =
                c.shape == PrimitiveShape::Quad ? glm::vec3(0, 0, -1) : (a + b + d) / 3.0f;
            EXPECT_GT(glm::dot(n, outward), 0.0f) << "triangle " << i / 3;
        }
    }
}

TEST(PrimitiveMeshesTest, ClosedShapesShareEveryEdgeBetweenTwoTriangles) {
    // A crack would show as a gap in the outline hull and a hole in the body.
    for (PrimitiveShape shape : {PrimitiveShape::Box, PrimitiveShape::Sphere, PrimitiveShape::Cylinder,
                                 PrimitiveShape::Capsule, PrimitiveShape::Cone}) {
        const PrimitiveMesh mesh = BuildPrimitive(shape);
        std::map<std::pair<int, int>, int> edges;
        for (size_t i = 0; i < mesh.indices.size(); i += 3)
            for (int k = 0; k < 3; ++k) {
                int a = mesh.indices[i + k], b = mesh.indices[i + (k + 1) % 3];
                ++edges[{std::min(a, b), std::max(a, b)}];
            }
        for (const auto& [edge, count] : edges)
            EXPECT_EQ(count, 2) << "shape " << static_cast<int>(shape) << " edge " << edge.first << "-"
                                << edge.second;
    }
}

}  // namespace
}  // namespace desktop
