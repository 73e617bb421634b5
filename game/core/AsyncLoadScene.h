// The logo scene's controller: creates the long-lived objects, picks the scene after the
// loading screen (the tutorial while it is unfinished, otherwise the main menu) and opens the
// loading scene, never before one second has passed and the smoothed progress is full.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/core/Scene.h"

class AsyncLoadScene : public engine::Component {
  public:
    float loadingFloat = 0;
    std::shared_ptr<engine::AsyncOperation> operation;
    float targetValue = 0;
    float countTime = 0;

    void Start() override;
    void Update() override;
    std::string TypeName() const override { return "AsyncLoadScene"; }

  private:
    engine::Routine HoldActivation();
};
