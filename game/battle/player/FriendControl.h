// A partner fighting beside the gunner: one per partner slot of a battle scene. At start it
// reads the partner's level from the settings store (key: the partner's English name); a
// partner never bought (no key, or 0) switches its slot off. An owned partner takes its
// stats from the partner table at that level, watches enemies through its sight sphere
// (radius = its range), locks on to the first enemy volume reported in a physics step, turns
// to aim one unit ahead of it and fires by its attack kind (kinds/partners.json: 1 gun, 2 fire
// shot, 3 grenade, 4 flamethrower, 5 lightning): from every barrel or the first, the kind's shot
// with the partner's own damage or the gunner's, or, for a thrower holding a target, 0.8 s
// after the swing a grenade at the spot where the target stood when chosen.
// A boss's shaking skill ("friendShake") brings missiles down on every partner: 1.4 s later
// the partner is stunned for 5 s (it holds itself as its target, so it picks no enemy), then
// wakes and attacks straight ahead until its sight picks a new target. Partners stop at the
// end of the battle ("heroGameOverAnim") and never fire while the fight is not running.
#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Routine.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/ParticleSystem.h"
#include "game/core/BusConnection.h"
#include "game/core/IMessage.h"
#include "game/data/AttackKinds.h"

class Partner;

class FriendControl : public engine::Component, public FrameWork::IMessage {
  public:
    static constexpr float kThrowDelay = 0.8f;
    static constexpr float kStunDelay = 1.0f;       // until the missile comes down
    static constexpr float kMissileToBlast = 0.4f;  // from the falling missile to the blast
    static constexpr float kStunSeconds = 5.0f;
    static constexpr float kTurnRate = 8.0f;
    // Grenades of a thrower made when the battle starts: two may fly while two wait in the pool.
    static constexpr int kGrenadesReady = 4;
    // Enemies one sub-bullet can touch in the step it strikes, in a crowd.
    static constexpr int kEnemiesASubBulletTouches = 2;

    int friendId = 0;
    int damge = 1;
    engine::Ref<engine::SphereCollider> sphereCollider;
    float collideRadius = 12;
    engine::Ref<engine::Transform> enemyTarget;
    glm::vec3 enemyTargetPos{0.0f};
    float angle = 0;
    engine::Ref<engine::Animator> friendAnim;
    std::vector<engine::Ref<engine::Transform>> gun;
    engine::Ref<engine::GameObject> Buttlet;
    int attackType = 0;
    bool canAttack = false;
    float bornNeedTime = 0.4f;
    float countTime = 0;
    int bulletNum = 1;
    glm::vec3 dir{0.0f};
    glm::vec3 normal{0.0f};
    glm::quat quaternion{1, 0, 0, 0};
    engine::Ref<engine::ParticleSystem> shootEffect;
    engine::Ref<engine::ParticleSystem> shootBoomEffect;
    engine::Ref<engine::GameObject> fireEffect;
    engine::Ref<engine::GameObject> shooutEffect;

    void LoadInfor();
    // The stored level of this slot's partner; 0 when the player does not own it.
    int StoredLevel() const;
    void ButtletToBorn();
    void BeginAttack();
    void StopAttack();
    void HandBoomShow();
    // The sight step for one volume staying inside the sight sphere.
    void SightStep(engine::GameObject* seen);
    // Turns toward a point on the partner's own height.
    void Round(glm::vec3 targetPos);
    bool stunned() const { return enemyTarget.get() == transform; }
    void message(const FrameWork::s_message& message) override;

    void Start() override;
    void Update() override;
    void OnDisable() override;
    void OnTriggerStay(engine::Collider* other) override;
    std::string TypeName() const override { return "FriendControl"; }

    // The template a partner of this kind fires from its barrels; empty for the thrower, whose
    // grenade (HandBoomControl) lands on its target, and for unknown kinds.
    static std::string ShotPathOf(int attackType, int bulletNum);
    bool ShootEffectWhileAttacking() const;

  private:
    // Fills the pools of the hit effects this partner's shots cause.
    void PrewarmHitEffects() const;
    // Sub-bullets of one shot from the pool under key (at least 1).
    static int SubBulletsOf(const std::string& key, const std::string& path);
    void Shoot();
    engine::GameObject* FireFrom(engine::Transform* barrel, const std::string& key, const std::string& path,
                                 int damage);
    void ShowEffect(const std::string& path, glm::vec3 position);
    // Turns share of the way from the current world rotation to heading.
    void TurnTowards(const glm::quat& heading, float share);
    engine::Routine MissileAttack();
    engine::Routine FromShakeWake(float time);

    // The last aim turned towards and the heading it gives.
    struct Aim {
        bool known = false;
        glm::vec3 dir{0.0f};
        glm::vec3 normal{0.0f};
        float angle = 0;
        glm::quat turn{1, 0, 0, 0};
    };
    Aim aim_;
    // The rotation of the slot the partner stands in, and its inverse, as last read.
    struct ParentTurn {
        bool known = false;
        glm::quat rotation{1, 0, 0, 0};
        glm::quat inverse{1, 0, 0, 0};
    };
    ParentTurn parentTurn_;
    FrameWork::BusConnection bus_;
    float throwCountdown_ = -1;  // seconds until the swung grenade leaves the hand; < 0: none
    // The shot of this partner's attack kind at its bulletNum, kept so a shot allocates nothing.
    std::string shotKey_;
    std::string shotPath_;
};
