// A light for the toon shading: directional lights shine along their transform's forward.
#pragma once

#include <cstdint>
#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace engine {

enum class LightType { Directional, Point, Spot };

class Light : public Component {
  public:
    LightType type = LightType::Directional;
    glm::vec3 color{1.0f};
    float intensity = 1.0f;
    float range = 10.0f;         // point and spot
    float spotAngle = 30.0f;     // degrees, spot
    uint32_t cullingMask = ~0u;  // layers it lights

    bool LightsLayer(int layer) const { return layer >= 0 && layer < 32 && ((cullingMask >> layer) & 1u); }
    std::string TypeName() const override { return "Light"; }
};

}  // namespace engine
