// The battle camera's opening flight from high above the field down to the fighting view.
// When it arrives it starts the fight ("beingAttack"). On screens narrower than 9:16 it
// widens the view so the field's full width stays in sight.
#pragma once

#include <glm/glm.hpp>
#include <string>

#include "engine/core/Component.h"
#include "game/core/BusConnection.h"
#include "game/core/IMessage.h"

class FightCamera : public engine::Component, public FrameWork::IMessage {
  public:
    static constexpr float kFlySpeed = 30;  // units per second
    static constexpr float kArriveDistance = 0.5f;
    static constexpr float kNineBySixteen = 0.5625f;

    glm::vec3 beginPos{0, 81, -70};
    glm::vec3 endPos{0, 51, -49};
    bool gameIsBegin = false;

    // The vertical field of view that keeps a 9:16 width in sight at this aspect (width over
    // height); wider screens keep the scene's own.
    static float WidenedFieldOfView(float fieldOfView, float aspect);

    void Start() override;
    void Update() override;
    void message(const FrameWork::s_message&) override {}
    std::string TypeName() const override { return "FightCamera"; }

  private:
    void CameraChange();
    void CameraFly();
    FrameWork::BusConnection bus_;
};
