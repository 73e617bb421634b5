// A value between minValue and maxValue set by dragging along the slider's rectangle; the
// fill rectangle and the handle follow the value.
#pragma once

#include "engine/ui/Event.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"

namespace engine {

class Slider : public Selectable, public IDragHandler, public IBeginDragHandler {
  public:
    enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

    float value = 0.0f;
    float minValue = 0.0f;
    float maxValue = 1.0f;
    bool wholeNumbers = false;
    Direction direction = Direction::LeftToRight;
    Event<float> onValueChanged;
    Ref<RectTransform> fillRect;    // stretched from the start edge to the value
    Ref<RectTransform> handleRect;  // anchored at the value

    // Clamps (and rounds with wholeNumbers), updates the visuals, fires onValueChanged when
    // the value changed.
    void SetValue(float v);
    float normalizedValue() const;
    void SetNormalizedValue(float t);

    void OnEnable() override;
    void OnPointerDown(PointerEventData& data) override;
    void OnBeginDrag(PointerEventData& data) override;
    void OnDrag(PointerEventData& data) override;
    std::string TypeName() const override { return "Slider"; }

    // Places the fill and the handle for the current value.
    void UpdateVisuals();

  private:
    void Set(float v, bool notify);
    void SetFromPointer(glm::vec2 canvasPoint);
    bool reverse() const {
        return direction == Direction::RightToLeft || direction == Direction::TopToBottom;
    }
    int axis() const {
        return direction == Direction::LeftToRight || direction == Direction::RightToLeft ? 0 : 1;
    }
};

}  // namespace engine
