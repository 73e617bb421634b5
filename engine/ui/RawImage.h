// A UI element that shows a texture rendered at run time (a model preview, a camera view).
#pragma once

#include <memory>

#include "engine/ui/Graphic.h"
#include "engine/ui/Rect.h"

namespace engine {

class RenderTexture;  // engine/render/RenderTexture.h

class RawImage : public Graphic {
  public:
    std::shared_ptr<RenderTexture> texture;
    Rect uvRect{0, 0, 1, 1};  // part of the texture shown, in normalised coordinates
    // When positive, the texture is kept at the widget's size on screen, its longer side at
    // most this many pixels: a camera filming into it draws no more pixels than are seen.
    int fitTextureToScreen = 0;

    void LateUpdate() override;
    std::string TypeName() const override { return "RawImage"; }
};

}  // namespace engine
