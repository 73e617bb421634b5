// A box volume, oriented by the object's world rotation and sized by size times world scale.
#pragma once

#include "engine/physics/Collider.h"

namespace engine {

class BoxCollider : public Collider {
  public:
    glm::vec3 size{1.0f};

    WorldShape worldShape() const override;
};

}  // namespace engine
