// The root of every bullet.
#include "game/battle/player/Bullet.h"

#include <cstring>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "game/core/Sys.h"

void Bullet::OnEnable() {
    countTime = 0.0f;
    if (canAnim)
        if (engine::Animator* anim = bulletAnim.get()) anim->Play("move", 0, 0.0f);
    // Sub-bullets that hit something on the last flight come back for this one.
    for (const auto& son : bulletSons)
        if (engine::GameObject* s = son.get()) s->SetActive(true);
}

void Bullet::FixedUpdate() {
    BulletMove(static_cast<float>(engine::Time::fixedDeltaTime()));
}

void Bullet::BulletMove(float stepSeconds) {
    countTime += stepSeconds;
    if (countTime > flyTime) {
        countTime = 0.0f;
        Sys::Instance().Recycle(recycleStr, gameObject);
        return;  // a pooled bullet stays where it stopped
    }
    const glm::quat turn = transform->rotation();
    if (!heading_.known || std::memcmp(&heading_.turn, &turn, sizeof turn) != 0)
        heading_ = {true, turn, turn * glm::vec3(0, 0, 1)};
    transform->Translate(heading_.forward * (bulletSpeed * stepSeconds));
}
