// The stand-in rewarded video on screen: a countdown of five seconds of unscaled game time
// (it runs on while a battle is frozen behind an offer), a bar that fills with it, and a close
// button "RewardedVideoClose". Running out pays through the advertising service's reward
// event; closing early pays nothing.
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

class RewardedVideoOverlay : public engine::Component {
  public:
    engine::Ref<engine::Text> countdownText;
    engine::Ref<engine::Image> progressFill;
    float duration = 5;
    float remaining = 5;

    // The close button: ends the video without its reward.
    void Close();

    void OnEnable() override;
    void Update() override;
    std::string TypeName() const override { return "RewardedVideoOverlay"; }

  private:
    void ShowRemaining();
    bool finished_ = false;
};
