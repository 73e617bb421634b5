// The battle's gunner.
#include "game/battle/player/Player.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/physics/SphereCollider.h"
#include "game/battle/player/Gun.h"
#include "game/battle/player/YaoGanControl.h"
#include "game/core/GameLayers.h"
#include "game/core/MessageNames.h"
#include "game/core/SceneNames.h"
#include "game/core/Sys.h"
#include "game/core/TagNames.h"
#include "game/core/cmessage_center.h"
#include "game/data/GameDate.h"

namespace {

// Builds the gunner onto a hero model, turns it towards the joystick and switches its animations.
// Arm adds the components. From then on, each physics step reads the shared YaoGanControl instance
// and turns the root, and with it the muzzle node that carries the Gun, so aiming the body also
// aims the shots. Bus messages open and close turning through canAttack and choose the attack, die
// or win animation.
constexpr glm::vec3 kForward{0, 0, 1};
constexpr glm::vec3 kUp{0, 1, 0};

// The gunner's body as enemies feel it: a sphere around the hips and chest.
constexpr float kBodyRadius = 0.7f;
// With the radius of 0.7 the sphere covers heights 0.2 to 1.6 in the model's own space.
constexpr glm::vec3 kBodyCenter{0, 0.9f, 0};

// Where bullets leave a model that has no barrel to measure.
constexpr glm::vec3 kDefaultMuzzle{0.12f, 1.1f, 0.9f};
// From the gun's pivot to past the barrel's end.
constexpr float kBarrelReach = 0.75f;

// The muzzle in the model root's space, level with the barrel at rest. The Gun sits on its
// own node under the root rather than on the posed arm, so the shots fly flat whatever pose
// the attack animation takes.
glm::vec3 MuzzleOf(engine::GameObject* model) {
    engine::Transform* gun = model->transform->Find("gun");
    if (!gun) return kDefaultMuzzle;
    // Taken in the root's space, the point can serve directly as the local position of a child of
    // the root, wherever the model stands. The reach is then added along the model's forward axis.
    glm::vec3 local = model->transform->InverseTransformPoint(gun->position());
    local.z += kBarrelReach;
    return local;
}

}  // namespace

Player* Player::Arm(engine::GameObject* heroModel, GunnerRole role) {
    if (!heroModel) return nullptr;
    auto* gunner = heroModel->AddComponent<Player>();
    gunner->player = heroModel->transform;
    gunner->playAnim = heroModel->GetComponent<engine::Animator>();
    // A posing model stops here: it gets no player tag, no contact volume and no gun.
    if (role == GunnerRole::Posing) return gunner;

    heroModel->tag = FrameWork::tag::player;
    heroModel->layer = GameLayer::kPlayer;
    auto* body = heroModel->AddComponent<engine::SphereCollider>();
    body->isTrigger = true;
    body->radius = kBodyRadius;
    body->center = kBodyCenter;

    engine::GameObject* muzzle = engine::GameObject::Create("gunMuzzle", heroModel->transform);
    muzzle->transform->SetLocalPosition(MuzzleOf(heroModel));
    muzzle->AddComponent<Gun>();
    return gunner;
}

float Player::AnimationSpeed(const std::string& sceneName, int coolDownMs) {
    // A coolDown of 360 plays the clip at half speed, 90 at double. Zero, which Start passes when
    // there is no hero, must not reach the division.
    if (sceneName == FrameWork::scene::beingUI || coolDownMs <= 0) return 1.0f;
    return 180.0f / static_cast<float>(coolDownMs);
}

float Player::YawTowards(const glm::vec3& d, glm::vec3* crossOut) {
    const float length = glm::length(d);
    const float unsignedAngle =
        length > 0.0f ? std::acos(engine::Mathf::Clamp(glm::dot(kForward, d) / length, -1.0f, 1.0f)) *
                            engine::Mathf::Rad2Deg
                      : 0.0f;
    const glm::vec3 cross = glm::cross(kForward, d);
    if (crossOut) *crossOut = cross;
    // acos gives only 0 to 180, so the side comes from the cross product: d = (1, 0, 0) has its y
    // at +1 and yields 90, d = (-1, 0, 0) yields -90. Straight back has a zero cross product and
    // yields +180.
    return glm::dot(cross, kUp) < 0.0f ? -unsignedAngle : unsignedAngle;
}

void Player::Start() {
    bus_ = FrameWork::BusConnection(this);
    GameDate& data = GameDate::Instance();
    const Hero* hero = data.heroManager.HeroAt(data.date.maxHeroLv);
    if (engine::Animator* anim = playAnim.get())
        anim->speed = AnimationSpeed(Sys::Instance().sceneName, hero ? hero->coolDown : 0);
}

void Player::VectControl() {
    YaoGanControl* stick = YaoGanControl::Instance.get();
    // With the stick released nothing is written, so the gunner keeps its last heading.
    if (!canAttack || !stick || !stick->isturn) return;
    angle = YawTowards(stick->cardir, &normal);
    quaternion = engine::Mathf::Euler(0.0f, angle, 0.0f);
    engine::Transform* node = player.get();
    if (!node) return;
    // The factor is a share of the remaining turn: at a step of 0.02 s it is 0.2, so the turn
    // slows as it nears the heading. The clamp keeps long steps from overshooting.
    const float t = engine::Mathf::Clamp01(kTurnRate * static_cast<float>(engine::Time::fixedDeltaTime()));
    node->SetRotation(engine::Mathf::Lerp(node->rotation(), quaternion, t));
}

void Player::message(const FrameWork::s_message& message) {
    engine::Animator* anim = playAnim.get();
    if (message.m_type == FrameWork::msg::beingAttack) {
        canAttack = true;
        if (anim) {
            anim->SetBool("attack", true);
            anim->Play("attack", 0, 0.0f);
        }
    } else if (message.m_type == FrameWork::msg::gameFailed) {
        canAttack = false;
        if (anim) anim->SetBool("dead", true);
    } else if (message.m_type == FrameWork::msg::playStop) {
        canAttack = false;
    } else if (message.m_type == FrameWork::msg::heroGameOverAnim) {
        const int endState = Sys::Instance().endState;
        if (!anim || (endState != 1 && endState != 2)) return;
        // The attack pace set in Start must not speed up or slow down the closing clip.
        anim->speed = 1.0f;
        if (endState == 1)
            anim->Play("die", 0, 0.0f);
        else
            anim->SetTrigger("win");
    }
}
