// The battle's gunner: a hero model standing at the centre of the field that turns towards
// the joystick's direction in physics steps and plays its attack, die and win animations on
// the battle's messages. Only the battle's own hero models carry it (see Arm), so the models
// the board and the menus show never turn or fire.
#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Transform.h"
#include "game/core/BusConnection.h"
#include "game/core/IMessage.h"

class Gun;

// What a hero model is made for in a battle scene.
enum class GunnerRole {
    Fighting,  // the gunner at the origin: turns, fires, and its body loses the fight on contact
    Posing,    // an end-of-battle model: plays die or win, nothing more
};

class Player : public engine::Component, public FrameWork::IMessage {
  public:
    static constexpr float kTurnRate = 10.0f;  // interpolation factor per second of physics

    float angle = 0.0f;
    engine::Ref<engine::Transform> player;  // the node that turns
    bool canAttack = false;
    glm::vec3 normal{0.0f};
    glm::quat quaternion{1, 0, 0, 0};
    engine::Ref<engine::Animator> playAnim;

    // Makes a hero model built from "HeroModel/<model>" the battle's gunner: a Player on its
    // root and, when fighting, a contact volume tagged "Player" and a Gun at the barrel's
    // muzzle. Returns the Player (null for a null model).
    static Player* Arm(engine::GameObject* heroModel, GunnerRole role);

    // The animation speed that makes one attack clip (0.18 s) last one firing interval: 1 in
    // the main scene, otherwise 180 / coolDown.
    static float AnimationSpeed(const std::string& sceneName, int coolDownMs);
    // Signed yaw in degrees from world forward (0, 0, 1) towards d on the ground plane, which
    // equals atan2(d.x, d.z); 0 for a zero vector.
    static float YawTowards(const glm::vec3& d, glm::vec3* crossOut = nullptr);

    void Start() override;
    void FixedUpdate() override { VectControl(); }
    void message(const FrameWork::s_message& message) override;

    // One physics step of turning towards the joystick.
    void VectControl();

    std::string TypeName() const override { return "Player"; }

  private:
    FrameWork::BusConnection bus_;
};
