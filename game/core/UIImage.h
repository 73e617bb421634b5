// Shows the picture of the player's language (first Chinese, second English) each time the
// image is shown. It does not follow a switch while visible: a reopened panel shows the new one.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/ui/Image.h"

class UIImage : public engine::Component {
  public:
    engine::Ref<engine::Image> targetImage;
    std::vector<std::string> changeImages;  // sprite names: Chinese, English

    void OnEnable() override;
    std::string TypeName() const override { return "UIImage"; }
};
