// Shakes the battle picture for one second when a boss stamps ("friendShake"): the camera's
// viewport jumps by up to 0.8 % of the screen about thirty times a second.
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/render/Camera.h"
#include "game/core/BusConnection.h"
#include "game/core/IMessage.h"

class ScreenShake : public engine::Component, public FrameWork::IMessage {
  public:
    float shakeTime = 1;
    float fps = 30;
    float frameTime = 0.03f;
    float shakeDelta = 0.008f;
    engine::Ref<engine::Camera> cam;
    bool isshakeCamera = false;

    void Start() override;
    void Update() override;
    void message(const FrameWork::s_message& message) override;
    std::string TypeName() const override { return "ScreenShake"; }

  private:
    void Reset();
    FrameWork::BusConnection bus_;
};
