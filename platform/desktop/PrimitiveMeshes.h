// The unit primitives every model is built from, as low-poly triangle lists: a box of side
// 1, a sphere of diameter 1, a cylinder, capsule and cone of height 2 along y and diameter 1,
// and a quad of side 1 facing -z, all centred on the origin.
//
// Vertices are shared between the faces that meet at them (indexed), which keeps the vertex
// work small on a software renderer; the faces still shade flat (the chunky low-poly look)
// because the shader takes each pixel's normal from the slope of the surface. Each vertex
// carries the average normal of its faces, which the outline pass pushes the hull along so
// the hull has no cracks at hard edges. Triangles wind counter-clockwise seen from outside
// in a right-handed reading, i.e. cross(b - a, c - a) points out of the shape.
//
// The faceted form of a mesh gives every triangle vertices of its own carrying its face
// normal, so a face can be lit once per vertex instead of once per pixel: three times the
// vertices, for parts large enough on screen that their pixels cost more than that.
#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <vector>

#include "engine/render/MeshRenderer.h"

namespace desktop {

struct MeshVertex {
    glm::vec3 position;
    glm::vec3 normal;  // averaged over the faces sharing this position; the face's own when faceted
};

struct PrimitiveMesh {
    std::vector<MeshVertex> vertices;
    std::vector<uint16_t> indices;  // three per triangle
};

// Round shapes come in three levels of detail, for parts that cover less and less of the
// screen: Full (ten sides), Reduced (eight) and Low (six, the poles and caps coarser too).
// Boxes and quads are the same at every level.
enum class MeshDetail { Full, Reduced, Low };
inline constexpr int kDetailCount = 3;

PrimitiveMesh BuildPrimitive(engine::PrimitiveShape shape, MeshDetail detail = MeshDetail::Full);
// The same triangles, each with three vertices of its own carrying its outward face normal.
PrimitiveMesh Faceted(const PrimitiveMesh& shared);

inline constexpr int kPrimitiveCount = 6;  // every PrimitiveShape

}  // namespace desktop
