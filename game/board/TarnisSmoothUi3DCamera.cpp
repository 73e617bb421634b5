// Drag-to-turn of the menus' large models.
#include "game/board/TarnisSmoothUi3DCamera.h"

#include "engine/input/Input.h"
#include "game/core/MessageNames.h"
#include "game/core/cmessage_center.h"

// Turns player with the pointer between a begin and an end message, isHero choosing which pair is
// obeyed. BeginTurn records the pointer x and yaw from which FixedUpdate derives the angle.
void TarnisSmoothUi3DCamera::Start() {
    bus_ = FrameWork::BusConnection(this);
}

void TarnisSmoothUi3DCamera::message(const FrameWork::s_message& message) {
    const FrameWork::MessageName type = message.m_type;
    const FrameWork::MessageName begin =
        isHero ? FrameWork::msg::BeginShowModel : FrameWork::msg::BeginShowFriendModel;
    const FrameWork::MessageName end =
        isHero ? FrameWork::msg::EndShowModel : FrameWork::msg::EndShowFriendModel;
    if (type == begin)
        BeginTurn();
    else if (type == end)
        BeginMove = false;
}

void TarnisSmoothUi3DCamera::BeginTurn() {
    BeginMove = true;
    nowX = engine::Input::mousePosition().x;
    if (engine::Transform* turned = player.get()) playerY = turned->eulerAngles().y;
}

void TarnisSmoothUi3DCamera::FixedUpdate() {
    engine::Transform* turned = player.get();
    if (!BeginMove || !turned) return;
    changeNowx = engine::Input::mousePosition().x - nowX;
    // Computed from the start of the drag rather than added up, so the angle does not drift: from
    // yaw 180, 50 pixels to the right give 180 - 50 * 0.2 = 170.
    turned->SetEulerAngles({0, playerY - changeNowx * changeX, 0});
}
