// A slow turn of the partner's turntable, so the fight tab feels alive.
#pragma once

#include <string>

#include "engine/core/Component.h"

namespace content {

class IdleSpin : public engine::Component {
  public:
    float degreesPerSecond = 12;
    void Update() override;
    std::string TypeName() const override { return "IdleSpin"; }
};

}  // namespace content
