// Draws one primitive shape with a toon material at its object's transform. Models are
// trees of these (authored in content/), posed by the renderer from their Animator.
#pragma once

#include <glm/glm.hpp>
#include <string>

#include "engine/core/Component.h"

namespace engine {

// Unit-sized shapes centred on the origin (a box of side 1, a sphere of diameter 1, a
// cylinder, capsule and cone of height 2 along y, a
// quad of side 1 facing -z); the transform's scale sizes them.
enum class PrimitiveShape { Box, Cylinder, Sphere, Capsule, Cone, Quad };

class MeshRenderer : public Component {
  public:
    PrimitiveShape shape = PrimitiveShape::Box;
    glm::vec4 color{1.0f};
    std::string shader = "Toon/Basic";  // or "Toon/Basic Outline"
    bool outline = false;
    float outlineWidth = 0.02f;  // world units
    glm::vec4 outlineColor{0, 0, 0, 1};
    bool castShadows = false;

    bool drawsOutline() const { return outline || shader == "Toon/Basic Outline"; }
    std::string TypeName() const override { return "MeshRenderer"; }
};

}  // namespace engine
