// The loading screen between scenes: loads the scene named in Sys::sceneName while a bar
// fills at half a unit per second, and lets it in only when the bar is full (two seconds at
// the least). Under the bar, the share loaded and one tip for the player, the next of the tips
// the screen is given and shown in the player's language.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Scene.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

class Loading : public engine::Component {
  public:
    engine::Ref<engine::Slider> slider;
    engine::Ref<engine::Text> progressText;  // "45%"
    engine::Ref<engine::Text> tipText;
    std::vector<std::string> tips;  // authored in Chinese; translated when shown
    float progress = 0;
    std::shared_ptr<engine::AsyncOperation> operation;

    void Start() override;
    void Update() override;
    std::string TypeName() const override { return "Loading"; }

  private:
    void ShowProgress();
};
