// A missile launcher on a boss. When the boss shakes the arena ("friendShake") the launcher
// waits a random moment of up to 0.4 s, so the launchers of one boss fire slightly apart, then
// shows its volley: the effect node (smoke and the missiles under it) is switched on afresh
// and played. The volley is for the eye; the blasts on the partners do the stunning.
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Routine.h"
#include "engine/render/ParticleSystem.h"
#include "game/core/BusConnection.h"
#include "game/core/IMessage.h"

class KingEmission : public engine::Component, public FrameWork::IMessage {
  public:
    static constexpr float kMaxFireDelay = 0.4f;

    engine::Ref<engine::ParticleSystem> Effect;

    engine::Routine fire();
    void message(const FrameWork::s_message& message) override;

    void Start() override;
    std::string TypeName() const override { return "KingEmission"; }

  private:
    FrameWork::BusConnection bus_;
};
