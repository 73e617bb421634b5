// Base of the interactive widgets: tracks hover and press, and tints its target graphic for
// the normal / highlighted / pressed / disabled states.
#pragma once

#include <glm/glm.hpp>

#include "engine/core/Handle.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"

namespace engine {

struct ColorBlock {
    glm::vec4 normalColor{1.0f};
    glm::vec4 highlightedColor{0.96f, 0.96f, 0.96f, 1.0f};
    glm::vec4 pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
    glm::vec4 disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
};

class Selectable : public Component,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler {
  public:
    enum class Transition { None, ColorTint };
    enum class State { Normal, Highlighted, Pressed, Disabled };

    bool interactable = true;
    Transition transition = Transition::ColorTint;
    ColorBlock colors;
    // The graphic tinted by the transition; the object's own Graphic when left empty at Awake.
    Ref<Graphic> targetGraphic;

    // interactable, and not switched off by an enclosing CanvasGroup.
    bool IsInteractable() const;
    void SetInteractable(bool value);
    State currentState() const;
    bool isPressed() const { return pressed_; }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;
    void OnPointerDown(PointerEventData& data) override;
    void OnPointerUp(PointerEventData& data) override;
    void OnPointerEnter(PointerEventData& data) override;
    void OnPointerExit(PointerEventData& data) override;

  protected:
    void ApplyTransition();

  private:
    bool pressed_ = false;
    bool hovered_ = false;
};

}  // namespace engine
