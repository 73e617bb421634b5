// A UI image: a named sprite (or a plain rectangle), tinted, optionally filled partially
// (progress bars, radial timers).
#pragma once

#include <string>

#include "engine/ui/Graphic.h"

namespace engine {

enum class ImageType { Simple, Sliced, Filled };
enum class FillMethod { Horizontal, Vertical, Radial360 };

class Image : public Graphic {
  public:
    std::string sprite;  // sprite name, "" = plain rectangle
    ImageType type = ImageType::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    float fillAmount = 1.0f;  // 0..1, used when type is Filled
    // Horizontal: 0 = fill from the left, 1 = from the right. Vertical: 0 = bottom, 1 = top.
    // Radial: 0 = bottom, 1 = right, 2 = top, 3 = left.
    int fillOrigin = 0;
    bool fillClockwise = true;
    bool preserveAspect = false;

    void SetFillAmount(float amount);

    std::string TypeName() const override { return "Image"; }
};

}  // namespace engine
