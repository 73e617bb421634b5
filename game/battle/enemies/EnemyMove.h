// Every ordinary enemy: the wave enemies, the members of special groups and the tutorial's.
// It appears with a short effect, stands for a moment, then walks in at the gunner. Bullets
// hurt it by the damage their root's name carries and push it back, with the sound and effect
// of their bullet kind; a lightning strike within the gunner's gun's chain reach reaches it
// through a delayed chain; a grenade kills it outright. At 0 hit points it counts
// itself dead, tells the controller and goes back to the pool; touching the gunner loses the
// fight.
#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Routine.h"
#include "engine/physics/Rigidbody.h"
#include "game/core/BusConnection.h"
#include "game/core/IMessage.h"

class BloodShow;
class BulletKind;

class EnemyMove : public engine::Component, public FrameWork::IMessage {
  public:
    static constexpr float kBornWait = 0.05f;
    static constexpr float kStandWait = 0.9f;
    static constexpr float kCurveUntil = 4.0f;   // a curving enemy turns straight in this close
    static constexpr float kCurveAngle = 70.0f;  // degrees left of the direct way
    static constexpr float kPushForce = 30.0f;

    int moveType = 0;
    float enemySpeed = 2;
    bool beginMove = false;
    float angle = 0;
    float backTime = 0;
    engine::Ref<engine::Animator> enemyAnim;
    engine::Ref<engine::Rigidbody> physicsBody;
    float playDis = 0;
    std::string enemyName = "enemy";
    bool beColl = true;
    int HP = 0;
    // How far above its origin, in its own units, the hit-point bar sits: just over the
    // model's head, set by each template for its model.
    float barHeight = 7.0f;
    engine::Ref<engine::GameObject> bloodShowObj;
    engine::Ref<BloodShow> bloodShow;
    // The skin shown: the model of one of the skins below, built under the enemy when it
    // is chosen at random at the first start, and kept while the enemy goes back to the pool.
    engine::Ref<engine::GameObject> skinnedMeshRenderer;
    // The skins to choose from: the template of one zombie model each. Only the chosen one is
    // ever built, named after its place here ("materials2").
    std::vector<std::string> materials;
    // The chosen model's scale under the enemy.
    float skinScale = 1;
    engine::Ref<engine::GameObject> deadEffect;
    glm::vec3 normal{0.0f};
    glm::quat quaternion{1, 0, 0, 0};
    engine::Ref<engine::GameObject> enemyDeadEffect;
    engine::Ref<engine::GameObject> lightingEffect;
    float lightingDistance = 0;
    float lightTime = 0;

    void LoadHp();
    void BornEffect(const glm::vec3& pos);
    void EnemyToMove();
    void EnemyBeHurt(int damage);
    void EnemyDead(const std::string& bulletName);
    void StopBecoll() { beColl = false; }

    void OnEnable() override;
    void Start() override;
    void FixedUpdate() override;
    void OnTriggerEnter(engine::Collider* other) override;
    void OnTriggerExit(engine::Collider* other) override;
    void message(const FrameWork::s_message& message) override;
    std::string TypeName() const override { return "EnemyMove"; }

  private:
    engine::Routine BeginMove();
    engine::Routine LightingShow(glm::vec3 pos);
    void ChooseSkin();
    // Builds skin `index` of materials under the enemy; null (and a log line) without its template.
    engine::GameObject* BuildSkin(int index);
    void HurtFeedback(const BulletKind& bullet);
    void AfterHurt(const std::string& killer);
    // The heading last walked and its turn.
    struct Facing {
        bool known = false;
        float heading = 0;
        glm::quat turn{1, 0, 0, 0};
    };
    Facing facing_;
    // Turns the hit-point bar to face the camera, unless it still does from the last step.
    void FaceCamera(engine::Transform& bar, const engine::Transform& camera);
    // The turns the bar was last faced under, and the turn it was left with.
    struct BarFacing {
        bool known = false;
        engine::HandleId bar;
        glm::quat camera{1, 0, 0, 0};
        glm::quat enemy{1, 0, 0, 0};
        glm::quat local{1, 0, 0, 0};
    };
    BarFacing barFacing_;
    FrameWork::BusConnection bus_;
};
