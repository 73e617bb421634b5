// One missile of a boss's volley.
#include "game/battle/enemies/KingMissile.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

// Replays a short flight each time the object is enabled. Awake stores the resting place once,
// OnEnable rewinds to it, and Update adds FlightOffset to it, so repeated flights don't drift.
void KingMissile::Awake() {
    restPosition_ = transform->localPosition();
    if (transform->childCount() > 0) body_ = transform->GetChild(0)->gameObject;
}

void KingMissile::OnEnable() {
    if (engine::Animator* anim = Anim.get()) anim->Play("kingMissile", 0, 0);
    flownSeconds = 0;
    transform->SetLocalPosition(restPosition_);
    if (engine::GameObject* body = body_.get()) body->SetActive(true);
}

glm::vec3 KingMissile::FlightOffset(float seconds) const {
    // The clamp ends a late frame exactly at full offset. With the defaults, 0.6 s gives t = 0.5:
    // 3.5 units up and 1.5 forward.
    const float t = std::clamp(seconds / flightSeconds, 0.0f, 1.0f);
    // Slow off the rail, then fast: the climb grows with the square of the time.
    return glm::vec3(0, climb * t * t, reach * t);
}

void KingMissile::Update() {
    if (flownSeconds >= flightSeconds) return;
    flownSeconds += static_cast<float>(engine::Time::deltaTime());
    transform->SetLocalPosition(restPosition_ + FlightOffset(flownSeconds));
    if (flownSeconds >= flightSeconds)
        if (engine::GameObject* body = body_.get()) body->SetActive(false);
}
