// Sizing of a texture widget's picture to the pixels it covers.
#include "engine/ui/RawImage.h"

#include <algorithm>
#include <cmath>

#include "engine/render/RenderTexture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void RawImage::LateUpdate() {
    RectTransform* rt = rectTransform();
    if (fitTextureToScreen <= 0 || !texture || !rt) return;
    const glm::vec2 seen = rt->rect().size() * Canvas::pixelScale();
    const float longer = std::max(seen.x, seen.y);
    if (!(longer >= 1.0f)) return;  // an empty widget keeps its picture
    const glm::vec2 size = seen * std::min(1.0f, static_cast<float>(fitTextureToScreen) / longer);
    // Whole pixels, rounded up so the picture is never magnified.
    texture->width = std::max(1, static_cast<int>(std::ceil(size.x - 0.01f)));
    texture->height = std::max(1, static_cast<int>(std::ceil(size.y - 0.01f)));
}

}  // namespace engine
