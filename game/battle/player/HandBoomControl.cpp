// A partner's thrown grenade.
#include "game/battle/player/HandBoomControl.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "game/core/Sys.h"

void HandBoomControl::OnEnable() {
    if (engine::GameObject* model = handBoomModel.get()) model->SetActive(true);
    if (engine::GameObject* volume = boomVolume.get()) volume->SetActive(false);
}

void HandBoomControl::BeginJump(glm::vec3 endObjPos) {
    posStart = transform->position();
    posEnd = endObjPos;
    jumpInit = true;
}

void HandBoomControl::Update() {
    if (jumpInit) Jump();
}

void HandBoomControl::Jump() {
    if (engine::Mathf::Distance(transform->position(), posEnd) <= kExplodeDistance) {
        EndPos();
        return;
    }
    jumpTimer += static_cast<float>(engine::Time::deltaTime()) * (moveSpeed / moveSpeedFixed);
    const float t = jumpTimer / jumpTime;
    const glm::vec3 line = engine::Mathf::Lerp(posStart, posEnd, std::clamp(t, 0.0f, 1.0f));
    transform->SetPosition(line + glm::vec3(0, jumpTimer - jumpTimer * t, 0));
    if (jumpTimer >= jumpTime) EndPos();
}

void HandBoomControl::EndPos() {
    jumpInit = false;
    jumpTimer = 0;
    if (engine::ParticleSystem* effect = boomEffect.get()) effect->Play();
    if (engine::GameObject* model = handBoomModel.get()) model->SetActive(false);
    if (engine::Animator* anim = boomAnim.get()) anim->Play("move", 0, 0);
    if (engine::GameObject* volume = boomVolume.get()) volume->SetActive(true);
    StartRoutine(AfterBlast());
}

engine::Routine HandBoomControl::AfterBlast() {
    co_await engine::Wait(boomVolumeSeconds);
    if (engine::GameObject* volume = boomVolume.get()) volume->SetActive(false);
    co_await engine::Wait(kRecycleSeconds - boomVolumeSeconds);
    if (engine::ParticleSystem* effect = boomEffect.get()) effect->Stop();
    Sys::Instance().Recycle(kPoolKey, gameObject);
}
