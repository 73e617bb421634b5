// Drag-to-turn of a large hero or partner model shown in the menus: while the player presses
// the board's (or the partner screen's) model area, the model turns about its vertical axis
// with the finger, 0.2 degrees per pixel, and keeps its angle when the press ends.
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Transform.h"
#include "game/core/BusConnection.h"
#include "game/core/IMessage.h"

class TarnisSmoothUi3DCamera : public engine::Component, public FrameWork::IMessage {
  public:
    engine::Ref<engine::Transform> player;  // the node turned: the holder of the shown model
    // True: follows the board's "BeginShowModel"/"EndShowModel"; false: the partner screen's
    // "BeginShowFriendModel"/"EndShowFriendModel".
    bool isHero = true;
    bool BeginMove = false;
    float nowX = 0;        // pointer x when the drag began, canvas pixels
    float playerY = 0;     // world yaw of player when the drag began, degrees
    float changeNowx = 0;  // horizontal drag distance, pixels
    float changeX = 0.2f;  // degrees of turn per pixel

    void Start() override;
    void FixedUpdate() override;
    void message(const FrameWork::s_message& message) override;
    std::string TypeName() const override { return "TarnisSmoothUi3DCamera"; }

  private:
    void BeginTurn();
    FrameWork::BusConnection bus_;
};
