// Follows the pointer while dragged, so scripts can check where a drag ended.
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/ui/EventSystem.h"

namespace content::demo {

class DemoDragHandle : public engine::Component, public engine::IDragHandler {
  public:
    void OnDrag(engine::PointerEventData& data) override;
    std::string TypeName() const override { return "DemoDragHandle"; }
};

}  // namespace content::demo
