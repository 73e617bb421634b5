// Drawn colour and lookups shared by every UI graphic.
#include "engine/ui/Graphic.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace engine {

glm::vec4 Graphic::drawColor() const {
    glm::vec4 c = color * tint;
    // Only the alpha takes the group factor; red, green and blue stay the plain product of color
    // and tint.
    c.a *= CanvasGroup::AlphaFor(gameObject);
    return c;
}

RectTransform* Graphic::rectTransform() const {
    return dynamic_cast<RectTransform*>(transform);
}

Canvas* Graphic::canvas() const {
    // A RectTransform's answer is final, even null; the parent search serves only graphics without
    // one.
    if (RectTransform* rt = rectTransform()) return rt->canvas();
    return gameObject ? gameObject->GetComponentInParent<Canvas>() : nullptr;
}

void Image::SetFillAmount(float amount) {
    // 1.3 is stored as 1.
    fillAmount = std::clamp(amount, 0.0f, 1.0f);
}

}  // namespace engine
