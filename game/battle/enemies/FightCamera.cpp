// The battle camera's fly-in.
#include "game/battle/enemies/FightCamera.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "game/core/MessageNames.h"
#include "game/core/cmessage_center.h"

// Flies the battle camera to its fighting position and then opens the fight. Start puts it at
// beginPos and fits the view to the screen once; Update moves it until gameIsBegin is set, so
// beingAttack is posted a single time.
float FightCamera::WidenedFieldOfView(float fieldOfView, float aspect) {
    if (aspect <= 0 || aspect >= kNineBySixteen) return fieldOfView;
    // At an aspect of 0.45 the factor is 1.25, so 60 degrees become 75.
    return kNineBySixteen / aspect * fieldOfView;
}

void FightCamera::Start() {
    transform->SetPosition(beginPos);
    bus_ = FrameWork::BusConnection(this);
    CameraChange();
}

void FightCamera::Update() {
    if (!gameIsBegin) CameraFly();
}

void FightCamera::CameraChange() {
    engine::Camera* camera = engine::Camera::main();
    if (!camera) return;
    const glm::vec2 screen = engine::Canvas::referenceSize();
    if (screen.y <= 0) return;
    camera->fieldOfView = WidenedFieldOfView(camera->fieldOfView, screen.x / screen.y);
}

void FightCamera::CameraFly() {
    const glm::vec3 position = transform->position();
    if (engine::Mathf::Distance(position, endPos) > kArriveDistance) {
        // The default way is about 36.6 units long, so the flight takes about 1.2 s.
        const auto step = static_cast<float>(engine::Time::deltaTime()) * kFlySpeed;
        transform->SetPosition(engine::Mathf::MoveTowards(position, endPos, step));
        return;
    }
    gameIsBegin = true;
    engine::Log::Info("开始攻击");
    FrameWork::cmessage_center::Post(FrameWork::msg::beingAttack);
}
