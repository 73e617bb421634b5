// Pooled effects that put themselves away.
#include "game/battle/enemies/AllEffect.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "game/core/Sys.h"

namespace {
// The same slack the engine's scaled waits allow.
constexpr double kTimeEpsilon = 1e-9;
}  // namespace

void AllEffect::OnEnable() {
    if (engine::ParticleSystem* effect = Effect.get()) effect->Play();
    // Every showing starts the clock afresh, so a reused effect gets its full time again.
    recycleAt_ = engine::Time::time() + needTime;
    shownFrame_ = engine::Time::frameCount();
}

void AllEffect::Update() {
    // Like a scaled wait: never over in the frame it began, frozen at time scale 0. Hundreds of
    // effects wait at once, so the clock is read straight from the world.
    const engine::TimeState& clock = engine::World::Current().time();
    if (clock.frameCount <= shownFrame_) return;
    if (clock.time + kTimeEpsilon < recycleAt_) return;
    if (engine::ParticleSystem* effect = Effect.get()) effect->Stop();
    Sys::Instance().Recycle(keepStr, gameObject);
}
