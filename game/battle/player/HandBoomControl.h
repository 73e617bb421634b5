// A partner's thrown grenade ("little/handboom"). BeginJump starts a throw from where the
// grenade stands to a point on the ground; every frame the throw clock runs at
// moveSpeed / moveSpeedFixed units per second (10 by default) and the grenade follows the
// straight line from start to end lifted by a parabola whose peak, at half time, is
// jumpTime / 4 high. With the defaults a throw lasts 2 s and peaks 5 units up at 1 s. At the
// end (or at once, for an end closer than 0.3) it explodes: the blast plays, the grenade
// hides, the blast volume (a child tagged as a bullet, under the root named with the damage)
// hurts what it touches for a moment, and a second later the grenade goes back to the pool.
#pragma once

#include <glm/glm.hpp>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/render/ParticleSystem.h"

class HandBoomControl : public engine::Component {
  public:
    static constexpr const char* kPoolKey = "handboom";
    static constexpr const char* kTemplatePath = "little/handboom";
    static constexpr float kExplodeDistance = 0.3f;
    static constexpr float kRecycleSeconds = 1.0f;

    glm::vec3 posStart{0.0f};
    glm::vec3 posEnd{0.0f};
    float moveSpeed = 20;
    float moveSpeedFixed = 2;
    float jumpTime = 20;
    float jumpTimer = 0;
    bool jumpInit = false;
    engine::Ref<engine::ParticleSystem> boomEffect;
    engine::Ref<engine::Animator> boomAnim;
    engine::Ref<engine::GameObject> handBoomModel;
    // The blast volume and how long it stays after the explosion (the blast's own timing).
    engine::Ref<engine::GameObject> boomVolume;
    float boomVolumeSeconds = 0.25f;

    void BeginJump(glm::vec3 endObjPos);
    void Jump();
    void EndPos();

    void OnEnable() override;
    void Update() override;
    std::string TypeName() const override { return "HandBoomControl"; }

  private:
    void AfterBlast();
    float sinceBlast_ = -1;  // seconds since the explosion; < 0 while none is under way
};
