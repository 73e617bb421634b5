// A partner's thrown grenade.
#include "game/battle/player/HandBoomControl.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "game/core/Sys.h"

// Carries a grenade along an arc to its target, then runs its blast and hands it back to the pool.
// BeginJump raises jumpInit, Update calls Jump until EndPos clears it, and sinceBlast_ then drives
// AfterBlast until the recycling. Because the object is reused, enabling it restores the model,
// hides the blast volume and stops the blast clock.
void HandBoomControl::OnEnable() {
    if (engine::GameObject* model = handBoomModel.get()) model->SetActive(true);
    if (engine::GameObject* volume = boomVolume.get()) volume->SetActive(false);
    sinceBlast_ = -1;
}

// The start is read from the transform, so the grenade must already be placed at the throwing
// hand.
void HandBoomControl::BeginJump(glm::vec3 endObjPos) {
    posStart = transform->position();
    posEnd = endObjPos;
    jumpInit = true;
}

void HandBoomControl::Update() {
    if (jumpInit) Jump();
    // Tested after Jump, so the frame of the explosion already counts towards the blast time.
    if (sinceBlast_ >= 0) AfterBlast();
}

void HandBoomControl::Jump() {
    if (engine::Mathf::Distance(transform->position(), posEnd) <= kExplodeDistance) {
        EndPos();
        return;
    }
    jumpTimer += static_cast<float>(engine::Time::deltaTime()) * (moveSpeed / moveSpeedFixed);
    const float t = jumpTimer / jumpTime;
    const glm::vec3 line = engine::Mathf::Lerp(posStart, posEnd, std::clamp(t, 0.0f, 1.0f));
    // The lift is jumpTimer * (1 - t): with jumpTime 20, a timer of 5 gives 3.75 and a timer of 10
    // gives the peak of 5.
    transform->SetPosition(line + glm::vec3(0, jumpTimer - jumpTimer * t, 0));
    if (jumpTimer >= jumpTime) EndPos();
}

void HandBoomControl::EndPos() {
    jumpInit = false;
    // Reset here because BeginJump doesn't do it, and the next throw must start at zero.
    jumpTimer = 0;
    if (engine::ParticleSystem* effect = boomEffect.get()) effect->Play();
    if (engine::GameObject* model = handBoomModel.get()) model->SetActive(false);
    if (engine::Animator* anim = boomAnim.get()) anim->Play("move", 0, 0);
    if (engine::GameObject* volume = boomVolume.get()) volume->SetActive(true);
    sinceBlast_ = 0;
}

// After the blast, counted in the frame loop (a grenade goes off every couple of seconds):
// the blast volume goes first, the grenade back to the pool a second after the explosion.
void HandBoomControl::AfterBlast() {
    sinceBlast_ += static_cast<float>(engine::Time::deltaTime());
    if (sinceBlast_ >= boomVolumeSeconds)
        if (engine::GameObject* volume = boomVolume.get(); volume && volume->activeSelf())
            volume->SetActive(false);
    if (sinceBlast_ < kRecycleSeconds) return;
    // Switched off before recycling, so a later Update can't return the same grenade twice.
    sinceBlast_ = -1;
    if (engine::ParticleSystem* effect = boomEffect.get()) effect->Stop();
    Sys::Instance().Recycle(kPoolKey, gameObject);
}
