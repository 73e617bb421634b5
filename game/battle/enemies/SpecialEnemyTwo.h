// A boss (giant spider 1001, fat brute 1002, great ape 1003) or a little spider summoned by a
// boss (1004). It enters standing for 1.5 s, immune, then walks straight at the gunner and
// loses the fight for the player when it touches him. Bullets push it a little (force 5) and
// take the damage written in the name of their root, with their bullet kind's sound and
// effect; lightning chains and grenade blasts hurt it without contact. Its speed, skill and two skill
// thresholds come from the enemy table: once its hit points fall to a threshold it casts (stands 1.1 s, 2.6 s
// for the great ape, tagged "null" so bullets pass through it) and then its skill goes off:
//   1 a ring of little spiders of radius 3 around it, added to the battle's total
//   2 the green screen ("screenGreen")
//   3 the arena shakes, its launchers fire their missiles and the partners are stunned
//     ("friendShake")
// At most one skill use starts per bullet hit and two per boss. On death it counts itself,
// reports "enemyDead", shows its kind's death effect and is destroyed (bosses never go back
// to the pool).
#pragma once

#include <array>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Routine.h"
#include "engine/physics/Rigidbody.h"
#include "game/battle/enemies/SpecialHooks.h"
#include "game/core/BusConnection.h"
#include "game/core/IMessage.h"

class BloodShow;
class BossKind;
class BulletKind;

class SpecialEnemyTwo : public engine::Component, public FrameWork::IMessage, public BossInforGive {
  public:
    static constexpr int kLittleSpiderId = 1004;
    static constexpr float kEnterSeconds = 1.5f;
    static constexpr float kHitPush = 5.0f;
    static constexpr float kSummonRadius = 3.0f;

    int id = 0;
    engine::Ref<engine::Animator> enemyAnim;
    engine::Ref<engine::Rigidbody> physicsBody;
    int HP = 1;
    int totalHp = 1;
    std::array<int, 2> triggerHps{0, 0};
    int triggerNum = 0;
    // How far above its origin, in its own units, the hit-point bar sits (set per template).
    float barHeight = 7.0f;
    engine::Ref<engine::GameObject> bloodShowObj;
    engine::Ref<BloodShow> bloodShow;
    engine::Ref<engine::GameObject> deadEffect;
    int skillId = 0;
    float enemySpeed = 2;
    float angle = 0;
    bool beginMove = false;
    float backTime = 0;
    glm::vec3 normal{0.0f};
    glm::quat quaternion{1, 0, 0, 0};
    engine::Ref<engine::GameObject> lightingEffect;
    float lightingDistance = 0;
    float lightTime = 0;
    // Shown while the boss casts, so the player sees that bullets pass through it.
    engine::Ref<engine::GameObject> castingShow;

    // The hit points left when `percentLost` percent of `hp` are gone, worked out in single
    // precision and truncated, as the thresholds are.
    static int ThresholdOf(int percentLost, int hp);
    // The hit points of one summoned spider: `percent` of the caster's total.
    static int SpiderHpOf(int casterTotalHp, int percent);

    void LoadHp();
    // Set-up by whoever releases it, right after it became active.
    void EnemyInforGive(int enemyId, int enemyHp) override;
    void EnemyToMove();
    void SkillTriggerTest();
    void SkillShow();
    std::vector<glm::vec3> GetPosList(int posNum);
    glm::vec3 GetPos();
    void EnemyBeHurt(int damage);
    void EnemyDead();
    bool dead() const { return dead_; }
    bool casting() const { return casting_; }
    void message(const FrameWork::s_message& message) override;

    void OnEnable() override;
    void Start() override;
    void FixedUpdate() override;
    void OnTriggerEnter(engine::Collider* other) override;
    std::string TypeName() const override { return "SpecialEnemyTwo"; }

  private:
    engine::Routine BeginMove();
    engine::Routine BloodToShow();
    engine::Routine SkillBegin();
    engine::Routine LightingShow(glm::vec3 pos);
    void BulletHit(engine::GameObject* bullet, const BulletKind& kind);
    void HurtFeedback(const BulletKind& bullet);
    void PlayerReached();
    void ShowBlood();
    void PlaySound(int clip);
    // This boss's kind, or nullptr for an id the boss table does not hold (a bare test actor).
    const BossKind* Kind() const;
    engine::GameObject* ShowEffect(const std::string& path, glm::vec3 position);

    FrameWork::BusConnection bus_;
    bool dead_ = false;
    bool casting_ = false;
};
