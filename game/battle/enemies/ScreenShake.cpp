// The one-second screen shake.
#include "game/battle/enemies/ScreenShake.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/math/Random.h"
#include "game/core/MessageNames.h"
#include "game/core/cmessage_center.h"

void ScreenShake::Start() {
    // Also overwrites whatever was set in the public fields, so the values in Reset are the ones
    // that count.
    Reset();
    bus_ = FrameWork::BusConnection(this);
}

void ScreenShake::message(const FrameWork::s_message& message) {
    // A message during a running shake does not lengthen it, since only Reset refills shakeTime.
    if (message.m_type == FrameWork::msg::friendShake && gameObject->activeInHierarchy())
        isshakeCamera = true;
}

void ScreenShake::Update() {
    engine::Camera* camera = cam.get();
    const auto dt = static_cast<float>(engine::Time::deltaTime());
    if (isshakeCamera && shakeTime > 0) {
        shakeTime -= dt;
        if (shakeTime <= 0) {
            Reset();
            return;
        }
        frameTime += dt;
        // frameTime starts at 0.03, so with 0.02 s frames the first jump comes at once: 0.05
        // exceeds 1/30.
        if (frameTime > 1.0 / static_cast<double>(fps)) {
            frameTime = 0;
            const float a = engine::Random::value(), b = engine::Random::value();
            // 2 * a - 1 maps 0..1 to -1..1, giving offsets within 0.008 either way.
            if (camera) camera->rect = {shakeDelta * (2 * a - 1), shakeDelta * (2 * b - 1), 1, 1};
        }
        return;
    }
    // Outside a shake, a displaced viewport is put back.
    if (camera &&
        !(camera->rect.x == 0 && camera->rect.y == 0 && camera->rect.width == 1 && camera->rect.height == 1))
        Reset();
}

void ScreenShake::Reset() {
    if (engine::Camera* camera = cam.get()) camera->rect = {0, 0, 1, 1};
    isshakeCamera = false;
    shakeTime = 1;
    fps = 30;
    frameTime = 0.03f;
    shakeDelta = 0.008f;
}
