// The unit primitives: sizes as documented, closed outward-facing surfaces, usable normals.
#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include "platform/desktop/PrimitiveMeshes.h"

namespace desktop {
namespace {

using engine::PrimitiveShape;

// The expected bounding box of each shape at its unit size. For the round shapes these are the
// bounds of the ideal circle, which a polygon may fall short of, so the test compares them with a
// tolerance. The quad is flat, so its min and max share z = 0.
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
    // Round shapes are polygons inscribed in their circle: n sides fall short of it by
    // r (1 - cos(pi / n)) at most.
    const struct {
        MeshDetail detail;
        // Not passed to BuildPrimitive: it only sets the tolerance and the trace text, so it has
        // to be kept in step with the polygon that each detail level builds.
        int sides;
    } details[] = {{MeshDetail::Full, 10}, {MeshDetail::Reduced, 8}, {MeshDetail::Low, 6}};
    for (const auto& [detail, sides] : details)
        for (const ShapeCase& c : cases) {
            SCOPED_TRACE(std::string(c.name) + " with " + std::to_string(sides) + " sides");
            // With radius 0.5, ten sides allow 0.5 * (1 - cos 18°) = 0.024, eight allow 0.038 and
            // six allow 0.067, each plus 0.001 for rounding. The same slack applies to the box,
            // the quad and the y axis.
            const float tolerance = 0.5f * (1 - std::cos(3.14159265f / static_cast<float>(sides))) + 1e-3f;
            const PrimitiveMesh mesh = BuildPrimitive(c.shape, detail);
            ASSERT_FALSE(mesh.indices.empty());
            // Whole triangles only, because the loop below steps by three and reads indices i + 1
            // and i + 2 without checking the end.
            ASSERT_EQ(mesh.indices.size() % 3, 0u);
            // The bounds start inside out, so the first vertex replaces both. A mesh with no
            // vertices would keep them and fail the comparison.
            glm::vec3 lo(1e9f), hi(-1e9f);
            for (const MeshVertex& v : mesh.vertices) {
                lo = glm::min(lo, v.position);
                hi = glm::max(hi, v.position);
                EXPECT_NEAR(glm::length(v.normal), 1.0f, 1e-4f);
            }
            for (int axis = 0; axis < 3; ++axis) {
                EXPECT_NEAR(lo[axis], c.min[axis], tolerance) << "axis " << axis;
                EXPECT_NEAR(hi[axis], c.max[axis], tolerance) << "axis " << axis;
            }
            // Every triangle winds so its right-handed normal points away from the centre (the
            // quad, flat through the centre, faces -z).
            for (size_t i = 0; i < mesh.indices.size(); i += 3) {
                ASSERT_LT(mesh.indices[i + 2], mesh.vertices.size());
                const glm::vec3 a = mesh.vertices[mesh.indices[i]].position;
                const glm::vec3 b = mesh.vertices[mesh.indices[i + 1]].position;
                const glm::vec3 d = mesh.vertices[mesh.indices[i + 2]].position;
                const glm::vec3 n = glm::cross(b - a, d - a);
                // The cross product is twice the triangle's area long. A sliver has no dependable
                // direction, so the test stops here before it judges the winding.
                ASSERT_GT(glm::length(n), 1e-7f) << "degenerate triangle " << i / 3;
                // The expected bounds are centred on the origin, so on these convex shapes a
                // triangle's centroid points out of its face. The quad's centroids lie in its own
                // plane and would give a dot product of zero, hence the fixed direction.
                const glm::vec3 outward =
                    c.shape == PrimitiveShape::Quad ? glm::vec3(0, 0, -1) : (a + b + d) / 3.0f;
                EXPECT_GT(glm::dot(n, outward), 0.0f) << "triangle " << i / 3;
            }
        }
}

TEST(PrimitiveMeshesTest, ClosedShapesShareEveryEdgeBetweenTwoTriangles) {
    // A crack would show as a gap in the outline hull and a hole in the body.
    for (MeshDetail detail : {MeshDetail::Full, MeshDetail::Reduced, MeshDetail::Low})
        for (PrimitiveShape shape : {PrimitiveShape::Box, PrimitiveShape::Sphere, PrimitiveShape::Cylinder,
                                     PrimitiveShape::Capsule, PrimitiveShape::Cone}) {
            // The quad is left out of the shapes above because its rim edges belong to one
            // triangle each.
            const PrimitiveMesh mesh = BuildPrimitive(shape, detail);
            // How many triangles use each edge, keyed by vertex index and not by position. Two
            // vertices at the same place with different indices therefore make two edges, and a
            // seam of doubled vertices fails even where no gap would show.
            std::map<std::pair<int, int>, int> edges;
            for (size_t i = 0; i < mesh.indices.size(); i += 3)
                for (int k = 0; k < 3; ++k) {
                    int a = mesh.indices[i + k], b = mesh.indices[i + (k + 1) % 3];
                    // Neighbours run along a shared edge in opposite directions, so the smaller
                    // index goes first to make both count under one key: triangle (4, 7, 5) adds
                    // (4,7), (5,7) and (4,5).
                    ++edges[{std::min(a, b), std::max(a, b)}];
                }
            for (const auto& [edge, count] : edges)
                EXPECT_EQ(count, 2) << "shape " << static_cast<int>(shape) << " edge " << edge.first << "-"
                                    << edge.second;
        }
}

TEST(PrimitiveMeshesTest, LowerDetailDrawsFewerTrianglesOfRoundShapesOnly) {
    for (PrimitiveShape shape :
         {PrimitiveShape::Sphere, PrimitiveShape::Cylinder, PrimitiveShape::Capsule, PrimitiveShape::Cone}) {
        // Index counts stand for triangle counts, at three indices a triangle. Both steps down
        // must be strict, so two levels that build the same mesh fail.
        const size_t full = BuildPrimitive(shape, MeshDetail::Full).indices.size();
        const size_t reduced = BuildPrimitive(shape, MeshDetail::Reduced).indices.size();
        const size_t low = BuildPrimitive(shape, MeshDetail::Low).indices.size();
        EXPECT_LT(reduced, full) << "shape " << static_cast<int>(shape);
        EXPECT_LT(low, reduced) << "shape " << static_cast<int>(shape);
    }
    // Flat-sided shapes have nothing to simplify: the whole index list has to match the mesh built
    // when no detail is named, not just its length.
    for (PrimitiveShape shape : {PrimitiveShape::Box, PrimitiveShape::Quad})
        EXPECT_EQ(BuildPrimitive(shape, MeshDetail::Low).indices, BuildPrimitive(shape).indices);
}

TEST(PrimitiveMeshesTest, FacetedMeshesKeepEachTriangleWithItsOwnFaceNormal) {
    // Faceted parts are lit once per vertex: a triangle sharing a vertex with a neighbour, or
    // carrying a smoothed normal, would take the neighbour's light.
    for (PrimitiveShape shape : {PrimitiveShape::Box, PrimitiveShape::Sphere, PrimitiveShape::Cylinder,
                                 PrimitiveShape::Capsule, PrimitiveShape::Cone, PrimitiveShape::Quad}) {
        SCOPED_TRACE("shape " + std::to_string(static_cast<int>(shape)));
        const PrimitiveMesh shared = BuildPrimitive(shape);
        const PrimitiveMesh faceted = Faceted(shared);
        ASSERT_EQ(faceted.indices.size(), shared.indices.size());
        // One vertex for every index, so nothing is shared: a mesh of 12 triangles has 36 indices
        // and must come out with 36 vertices.
        ASSERT_EQ(faceted.vertices.size(), shared.indices.size());
        for (size_t i = 0; i < faceted.indices.size(); i += 3) {
            const MeshVertex* v[3];
            for (size_t k = 0; k < 3; ++k) {
                // The indices must simply count up. That lets the corner at i + k be compared with
                // the same corner of the shared mesh, and shows that triangle order and winding
                // are kept.
                ASSERT_EQ(faceted.indices[i + k], i + k);
                v[k] = &faceted.vertices[i + k];
                EXPECT_EQ(v[k]->position, shared.vertices[shared.indices[i + k]].position);
            }
            // The face normal follows the winding of the corners, so a vertex normal facing
            // inwards gives -1 below and a tilted unit normal gives less than 1.
            const glm::vec3 face =
                glm::normalize(glm::cross(v[1]->position - v[0]->position, v[2]->position - v[0]->position));
            for (const MeshVertex* vertex : v) EXPECT_NEAR(glm::dot(vertex->normal, face), 1.0f, 1e-5f);
        }
    }
}

}  // namespace
}  // namespace desktop
