// The loading screen between scenes: loads the scene named in Sys::sceneName while a bar
// fills at half a unit per second, and lets it in only when the bar is full (two seconds at
// the least).
#pragma once

#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Scene.h"
#include "engine/ui/Slider.h"

class Loading : public engine::Component {
  public:
    engine::Ref<engine::Slider> slider;
    float progress = 0;
    std::shared_ptr<engine::AsyncOperation> operation;

    void Start() override;
    void Update() override;
    std::string TypeName() const override { return "Loading"; }

  private:
    void ShowProgress();
};
