// The unit primitives every model is built from, as low-poly triangle lists: a box of side
// 1, a sphere of diameter 1, a cylinder, capsule and cone of height 2 along y and diameter 1,
// and a quad of side 1 facing -z, all centred on the origin.
//
// Faces are flat (each triangle carries its own normal: the chunky low-poly look); every
// vertex also carries a smoothed normal, the average of the faces meeting at its position,
// which the outline pass pushes the hull along so it has no cracks at hard edges.
// Triangles wind counter-clockwise seen from outside in a right-handed reading, i.e.
// cross(b - a, c - a) points out of the shape.
#pragma once

#include <glm/glm.hpp>
#include <vector>

#include "engine/render/MeshRenderer.h"

namespace desktop {

struct MeshVertex {
    glm::vec3 position;
    glm::vec3 normal;        // the face's
    glm::vec3 smoothNormal;  // averaged over the faces sharing this position
};

// Three vertices per triangle.
std::vector<MeshVertex> BuildPrimitive(engine::PrimitiveShape shape);

inline constexpr int kPrimitiveCount = 6;  // every PrimitiveShape

}  // namespace desktop
