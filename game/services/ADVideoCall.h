// Starts the advertising service with the game's application key and listens to its video
// events. Only the reward causes anything: it pays the pending placement.
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/ui/Event.h"

class ADVideoCall : public engine::Component {
  public:
    static engine::Ref<ADVideoCall> Instance;

    std::string android_key;  // the service's application key (a build setting)
    bool inited = false;

    // Forwards an earned reward to the placement that asked.
    void BuySuccess();

    void Awake() override;
    void OnDestroy() override;
    std::string TypeName() const override { return "ADVideoCall"; }

  private:
    void Subscribe();
    engine::ListenerId rewardedListener_ = 0;
    engine::ListenerId closedListener_ = 0;
};
