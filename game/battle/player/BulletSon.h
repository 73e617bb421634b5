// A sub-bullet of the machine gun or the flame: disappears when it touches a living enemy,
// so it hits at most one enemy per flight. The enemy reads the damage from the name of this
// object's parent, the bullet root.
#pragma once

#include <string>

#include "engine/core/Component.h"

class BulletSon : public engine::Component {
  public:
    void OnTriggerEnter(engine::Collider* other) override;
    std::string TypeName() const override { return "BulletSon"; }
};
