// Ordinary enemies.
#include "game/battle/enemies/EnemyMove.h"

#include <cstring>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/WorldFwd.h"
#include "engine/math/Mathf.h"
#include "engine/math/Random.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "game/battle/enemies/BattleEffects.h"
#include "game/battle/enemies/BloodShow.h"
#include "game/core/MessageNames.h"
#include "game/core/Sys.h"
#include "game/core/TagNames.h"
#include "game/core/TemplatePaths.h"
#include "game/core/cmessage_center.h"
#include "game/data/KindTables.h"

namespace {

using FrameWork::SoundClip;
namespace tag = FrameWork::tag;

// What a kill without a bullet (a grenade, the end of the battle) passes for the killer, and
// the death it shows.
const std::string kNoBullet;
// Runs one ordinary enemy from its appearance to its return to the pool. Activation resets it and
// starts a routine that later sets beginMove, the switch for walking and for trigger contacts; the
// first start adds the skin, the hit-point bar and the message connection. Bullet contacts and
// chain hits meet in AfterHurt, which either refreshes the bar or calls EnemyDead. The physics
// step does the walking, ends the push of a hit and keeps the bar turned to the camera.
const std::string kPlainDeath(FrameWork::tpl::enemyDeadEffect.path());

}  // namespace

// Undoes what an earlier life left behind, since a pooled enemy comes back with its old members:
// EnemyDead leaves the tag at dead and HP at or below zero after a hit. Sys::enemyHp is read at
// this moment, so it has to hold the right value before the enemy is activated.
void EnemyMove::OnEnable() {
    HP = Sys::Instance().enemyHp;
    if (engine::Animator* anim = enemyAnim.get()) {
        anim->Play("m_weapon_idle_A", 0, 0);
        anim->SetTrigger("move");
    }
    beginMove = false;
    StartRoutine(BeginMove());
    gameObject->tag = tag::enemy;
    battle::PlaySound(FrameWork::kEnemyAppearClips[static_cast<size_t>(engine::Random::Range(0, 3))]);
    physicsBody = gameObject->GetComponent<engine::Rigidbody>();
    if (engine::Rigidbody* body = physicsBody.get()) body->velocity = glm::vec3(0.0f);
}

void EnemyMove::Start() {
    bus_ = FrameWork::BusConnection(this);
    ChooseSkin();
    LoadHp();
}

// Leaves enemyAnim as it was when there are no skins, when the build fails, or when the built skin
// has no animator of its own.
void EnemyMove::ChooseSkin() {
    if (materials.empty()) return;
    const int r = engine::Random::Range(0, static_cast<int>(materials.size()));
    engine::GameObject* skin = BuildSkin(r);
    if (!skin) return;
    skinnedMeshRenderer = skin;
    engine::Animator* chosen = skin->GetComponent<engine::Animator>();
    if (!chosen || chosen == enemyAnim.get()) return;
    // The new skin's animator missed this activation's start: give it the same one.
    enemyAnim = chosen;
    chosen->Play("m_weapon_idle_A", 0, 0);
    chosen->SetTrigger("move");
}

// The index is not checked here: the caller must pass 0 to materials.size() - 1.
engine::GameObject* EnemyMove::BuildSkin(int index) {
    const std::string& path = materials[static_cast<size_t>(index)];
    engine::GameObject* skin = engine::Instantiate(path, transform);
    if (!skin) {
        engine::Log::Warn("enemy '{}': no skin template at '{}'", gameObject->name, path);
        return nullptr;
    }
    skin->name = "materials" + std::to_string(index);
    skin->transform->SetLocalScale(glm::vec3(skinScale));
    return skin;
}

// Needs HP set already, which OnEnable does before the first start. If the pool gives no bar the
// enemy fights on without one, so other users of bloodShow and bloodShowObj test them first.
void EnemyMove::LoadHp() {
    engine::GameObject* bar = Sys::Instance().Get(FrameWork::tpl::bloodShow, transform);
    if (!bar) return;
    bar->transform->SetLocalPosition({0, barHeight, 0});
    bar->SetActive(true);
    bloodShowObj = bar;
    bloodShow = bar->GetComponent<BloodShow>();
    if (BloodShow* show = bloodShow.get()) show->ShowBlood(HP);
}

// The effect shows 0.05 s after activation and the walk begins 0.9 s after that, at about 0.95 s.
// Until then trigger contacts are ignored as well.
engine::Routine EnemyMove::BeginMove() {
    co_await engine::Wait(kBornWait);
    BornEffect(transform->position());
    co_await engine::Wait(kStandWait);
    beginMove = true;
}

void EnemyMove::BornEffect(const glm::vec3& pos) {
    battle::ShowEffect(Sys::Instance().bornEffect, pos - glm::vec3(0, 1, 0), transform->rotation());
}

void EnemyMove::FixedUpdate() {
    EnemyToMove();
    const auto dt = static_cast<float>(engine::Time::fixedDeltaTime());
    backTime += dt;
    // backTime counts the seconds since the last bullet contact, which sets it to 0. Between 1 s
    // and 2 s the velocity is cleared at every step, so a push lasts about a second at most; after
    // that the body is left alone.
    if (backTime > 1 && backTime < 2)
        if (engine::Rigidbody* body = physicsBody.get()) body->velocity = glm::vec3(0.0f);
    if (engine::GameObject* bar = bloodShowObj.get())
        if (engine::Camera* camera = engine::Camera::main()) FaceCamera(*bar->transform, *camera->transform);
}

void EnemyMove::FaceCamera(engine::Transform& bar, const engine::Transform& camera) {
    // The bar turns with the enemy; while neither the enemy nor the camera turned, the bar
    // already faces the camera.
    const glm::quat cameraTurn = camera.rotation(), ownTurn = transform->rotation(),
                    barTurn = bar.localRotation();
    // Compares bit by bit: the smallest change makes the bar turn again, and a needless mismatch
    // costs only one more SetRotation.
    auto same = [](const glm::quat& a, const glm::quat& b) { return std::memcmp(&a, &b, sizeof a) == 0; };
    if (barFacing_.known && barFacing_.bar == bar.handle() && same(barFacing_.camera, cameraTurn) &&
        same(barFacing_.enemy, ownTurn) && same(barFacing_.local, barTurn) && bar.parent() == transform)
        return;
    bar.SetRotation(cameraTurn);
    // The local turn is read back after SetRotation because the next step compares against it;
    // that way a turn given to the bar from elsewhere is noticed and corrected.
    barFacing_ = {true, bar.handle(), cameraTurn, ownTurn, bar.localRotation()};
}

void EnemyMove::EnemyToMove() {
    // beginMove holds back this one enemy, fightIsRun all of them.
    if (!beginMove || !Sys::Instance().fightIsRun) return;
    const glm::vec3 position = transform->position();
    bool curving = false;
    if (moveType != 0) {
        playDis = glm::length(position);
        curving = playDis > kCurveUntil;
    }
    // The goal is the world origin, where FightManager::HeroModeChange stands the gunner, so the
    // way there is simply the negated position.
    const glm::vec3 d = -position;
    normal = glm::cross(glm::vec3(0, 0, 1), d);
    angle = battle::HeadingOf(d);
    // Ten units out with a direct heading of 180 degrees, a curving enemy aims for 110; once it is
    // 4 units away or nearer it aims for 180.
    const float heading = curving ? angle - kCurveAngle : angle;
    // A walker on a straight way keeps its heading to the bit for many steps.
    if (!facing_.known || std::memcmp(&facing_.heading, &heading, sizeof heading) != 0)
        facing_ = {true, heading, engine::Mathf::Euler(0, heading, 0)};
    quaternion = facing_.turn;
    const auto dt = static_cast<float>(engine::Time::fixedDeltaTime());
    // Covers only a share of the remaining turn, 0.08 of it for a step of 0.02 s, so the enemy
    // swings round gradually. The step below follows the forward direction after this turn, not
    // the target heading, which is what bends the path.
    transform->SetRotation(engine::Mathf::Lerp(transform->rotation(), quaternion, dt * 4));
    // Turning leaves the position as it was: the step starts from the one read above.
    transform->SetPosition(position + transform->forward() * (enemySpeed * dt));
}

void EnemyMove::OnTriggerEnter(engine::Collider* other) {
    if (!beginMove || !other) return;
    engine::GameObject* hit = other->gameObject;
    const std::string& tag = hit->tag;
    if (const BulletKind* bullet = battle::BulletKindOf(tag)) {
        engine::Transform* root = hit->transform->parent();
        // A bullet collider without a parent does no damage, but still gives the sound, the effect
        // and the push.
        HP -= root ? battle::DamageFromName(root->gameObject->name) : 0;
        engine::Log::Info("{}", tag);
        HurtFeedback(*bullet);
        backTime = 0;
        if (beColl)
            if (engine::Rigidbody* body = physicsBody.get()) {
                glm::vec3 push = hit->transform->forward();
                // The length test keeps a zero vector out of normalize, which would divide by zero
                // and hand the body a push that is not a number.
                if (glm::length(push) > 0) body->AddForce(glm::normalize(push) * kPushForce);
            }
        AfterHurt(tag);
        return;
    }
    if (tag == tag::player) {
        // Cleared before the message goes out, so this enemy stops walking and a further contact
        // cannot report the loss again.
        beginMove = false;
        if (engine::Animator* anim = enemyAnim.get()) anim->SetTrigger("attack");
        FrameWork::cmessage_center::Post(FrameWork::msg::gameFailed);
    }
}

// Ends the push as soon as the bullet's collider leaves, ahead of the one-second limit in
// FixedUpdate.
void EnemyMove::OnTriggerExit(engine::Collider* other) {
    if (!beginMove || !other || other->gameObject->tag != tag::bulletSon) return;
    if (engine::Rigidbody* body = physicsBody.get()) body->velocity = glm::vec3(0.0f);
}

void EnemyMove::HurtFeedback(const BulletKind& bullet) {
    battle::PlayHitSound(bullet);
    deadEffect = battle::ShowEffectByPath(bullet.hitEffect, transform->position(), transform->rotation());
}

// The shared end of every hit; HP must be lowered before the call. The killer is a bullet tag,
// from which EnemyDead picks the death effect. A killing blow skips the bar and the flinch, and
// enemies of moveType 1 never play the flinch.
void EnemyMove::AfterHurt(const std::string& killer) {
    if (HP <= 0) {
        EnemyDead(killer);
        return;
    }
    if (BloodShow* show = bloodShow.get()) show->ShowBlood(HP);
    if (moveType != 1)
        if (engine::Animator* anim = enemyAnim.get()) anim->Play("ZombieA_hited", 0, 0);
}

// Hurts without a collider, so there is no push and backTime stays as it is. With no gun or no
// matching bullet kind the hit is silent, and a death falls back to the plain effect.
void EnemyMove::EnemyBeHurt(int damage) {
    HP -= damage;
    // A chain hits with the bullets of the gun that started it.
    const GunKind* gun = battle::GunnerGun();
    const BulletKind* bullet = gun ? battle::BulletKindOf(gun->bullet) : nullptr;
    if (bullet) HurtFeedback(*bullet);
    AfterHurt(bullet ? bullet->tag : kNoBullet);
}

void EnemyMove::EnemyDead(const std::string& bulletName) {
    battle::PlaySound(SoundClip::EnemyDies);
    beginMove = false;
    Sys& sys = Sys::Instance();
    // Counted before enemyDead is posted, because FightManager::WinTest compares this number with
    // the total when it gets the message.
    sys.deadEnemyNum += 1;
    gameObject->tag = tag::dead;
    FrameWork::cmessage_center::Post(FrameWork::msg::enemyDead);
    const BulletKind* bullet = battle::BulletKindOf(bulletName);
    const glm::vec3 at = transform->position() + glm::vec3(0, 1, 0);
    enemyDeadEffect =
        battle::ShowEffectByPath(bullet ? bullet->deathEffect : kPlainDeath, at, transform->rotation());
    // Recycling comes last: the steps above still read the enemy's position and turn.
    sys.Recycle(enemyName, gameObject);
}

// Takes pos by value because the routine goes on after the message that carried it is gone.
engine::Routine EnemyMove::LightingShow(glm::vec3 pos) {
    lightTime = engine::Random::Range(0.1f, 0.5f);
    co_await engine::Wait(lightTime);
    // The enemy may have died during the wait. Without this test one already back in the pool
    // would be hurt again and counted dead twice.
    if (!gameObject->activeInHierarchy()) co_return;
    const float heading = battle::HeadingOf(transform->position() - pos);
    // A link taken back from the pool is shown too, not left hidden.
    if (const GunKind* gun = battle::GunnerGun())
        lightingEffect = battle::ShowEffectByPath(gun->chainEffect, pos, engine::Mathf::Euler(0, heading, 0));
    EnemyBeHurt(Sys::Instance().bulletDamage);
}

void EnemyMove::message(const FrameWork::s_message& message) {
    const FrameWork::MessageName type = message.m_type;
    if (type == FrameWork::msg::enemyAllDead) {
        // Start makes the message connection and nothing here drops it on the way to the pool, so
        // a hidden enemy must not answer or it would add a false death.
        if (gameObject->activeInHierarchy()) EnemyDead("ssssss");
    } else if (type == FrameWork::msg::gameFailed) {
        beginMove = false;
    } else if (type == FrameWork::msg::lighting) {
        if (!gameObject->activeInHierarchy()) return;
        const GunKind* gun = battle::GunnerGun();
        lightingDistance = engine::Mathf::Distance(transform->position(), message.m_pos);
        // The reach itself is excluded: with a reach of 5, a strike 4.9 away chains and one
        // exactly 5 away does not.
        if (gun && lightingDistance < gun->chainReach) StartRoutine(LightingShow(message.m_pos));
    }
}
