// Pop-open of a panel: each time the panel becomes active it grows from nothing to its own
// scale; each frame closes 10 x (frame time) of the remaining gap, so a panel of scale 1 is
// fully open after about a quarter of a second.
#pragma once

#include <glm/glm.hpp>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"

class UIShowSmallToBig : public engine::Component {
  public:
    glm::vec3 nowSize{1.0f};  // the scale to grow to, read at each activation

    void OnEnable() override;
    void OnDisable() override;
    bool growing() const { return growing_; }
    std::string TypeName() const override { return "UIShowSmallToBig"; }

  private:
    engine::Routine Grow();
    bool growing_ = false;
};
