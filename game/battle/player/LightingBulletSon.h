// A sub-bullet of the lightning gun (the hero's or a partner's): on touching a living enemy it
// starts a lightning chain there ("lighting" with its position) when the hero's own gun is one
// whose hits chain (a chain reach in the gun table), and then disappears.
#pragma once

#include <string>

#include "engine/core/Component.h"

class LightingBulletSon : public engine::Component {
  public:
    void OnTriggerEnter(engine::Collider* other) override;
    std::string TypeName() const override { return "LightingBulletSon"; }
};
