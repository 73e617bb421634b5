// Base of every drawable UI element: a coloured rectangle on its RectTransform that the
// event system can hit.
#pragma once

#include <glm/glm.hpp>
#include <string>

#include "engine/core/Component.h"

namespace engine {

class Canvas;
class RectTransform;

class Graphic : public Component {
  public:
    glm::vec4 color{1.0f};
    bool raycastTarget = true;
    // Colour applied by a selectable's transition (pressed, disabled...); multiplied with
    // color when drawn, so game code that sets color is never overwritten.
    glm::vec4 tint{1.0f};

    // What the renderer draws: color * tint, alpha faded by the enclosing canvas groups.
    glm::vec4 drawColor() const;
    RectTransform* rectTransform() const;
    Canvas* canvas() const;
    // Lets a graphic refuse hits inside its rectangle (e.g. a round button); true by default.
    virtual bool IsRaycastLocationValid(glm::vec2 /*canvasPoint*/) const { return true; }

    std::string TypeName() const override { return "Graphic"; }
};

}  // namespace engine
