// Pooled effects that put themselves away.
#include "game/battle/enemies/AllEffect.h"

#include "engine/core/GameObject.h"
#include "game/core/Sys.h"

void AllEffect::OnEnable() {
    if (engine::ParticleSystem* effect = Effect.get()) effect->Play();
    // The pool's deactivation stops this wait, so a reused effect gets its full time again.
    StartRoutine(Recycle());
}

engine::Routine AllEffect::Recycle() {
    co_await engine::Wait(needTime);
    if (engine::ParticleSystem* effect = Effect.get()) effect->Stop();
    Sys::Instance().Recycle(keepStr, gameObject);
}
