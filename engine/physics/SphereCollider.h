// A sphere volume. The radius grows with the largest axis of the object's world scale, so a
// sphere stays a sphere under uneven scaling.
#pragma once

#include "engine/physics/Collider.h"

namespace engine {

class SphereCollider : public Collider {
  public:
    float radius = 0.5f;

    WorldShape worldShape() const override;
};

}  // namespace engine
