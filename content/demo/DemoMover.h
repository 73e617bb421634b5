// Circles the origin in the ground plane, a full turn every `period` seconds.
#pragma once

#include <string>

#include "engine/core/Component.h"

namespace content::demo {

class DemoMover : public engine::Component {
  public:
    float radius = 2.0f;
    float period = 4.0f;
    void Update() override;
    std::string TypeName() const override { return "DemoMover"; }
};

}  // namespace content::demo
