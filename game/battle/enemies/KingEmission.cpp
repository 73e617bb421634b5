// A missile launcher on a boss.
#include "game/battle/enemies/KingEmission.h"

#include "engine/core/GameObject.h"
#include "engine/math/Random.h"
#include "game/core/MessageNames.h"
#include "game/core/cmessage_center.h"

void KingEmission::Start() {
    if (engine::ParticleSystem* effect = Effect.get()) effect->Stop();
    bus_ = FrameWork::BusConnection(this);
}

void KingEmission::message(const FrameWork::s_message& message) {
    if (message.m_type == FrameWork::msg::friendShake) StartRoutine(fire());
}

engine::Routine KingEmission::fire() {
    co_await engine::Wait(engine::Random::Range(0.0f, kMaxFireDelay));
    engine::ParticleSystem* effect = Effect.get();
    if (!effect) co_return;
    // Switched off and on again, so the missiles of a second volley leave the rails afresh.
    effect->gameObject->SetActive(false);
    effect->gameObject->SetActive(true);
    effect->Play();
}
