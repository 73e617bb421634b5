// The information popup's rise: it floats up and fades out over its two seconds.
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace engine {
class CanvasGroup;
class RectTransform;
}  // namespace engine

namespace content {

class PopupRise : public engine::Component {
  public:
    engine::Ref<engine::RectTransform> body;
    engine::Ref<engine::CanvasGroup> group;
    float elapsed = 0;

    void OnEnable() override;
    void Update() override;
    std::string TypeName() const override { return "PopupRise"; }

  private:
    void Apply();
};

}  // namespace content
