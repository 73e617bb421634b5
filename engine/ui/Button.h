// A push button: onClick fires when a press on the button is released over it while the
// button is interactable.
#pragma once

#include "engine/ui/Event.h"
#include "engine/ui/Selectable.h"

namespace engine {

class Button : public Selectable, public IPointerClickHandler {
  public:
    Event<> onClick;

    void OnPointerClick(PointerEventData& data) override;
    // Fires onClick as a click would (nothing when not interactable or inactive).
    void Press();

    std::string TypeName() const override { return "Button"; }
};

}  // namespace engine
