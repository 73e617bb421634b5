// A boss or a summoned little spider.
#include "game/battle/enemies/SpecialEnemyTwo.h"

#include <charconv>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/WorldFwd.h"
#include "engine/math/Mathf.h"
#include "engine/math/Random.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "game/battle/enemies/BattleEffects.h"
#include "game/battle/enemies/BloodShow.h"
#include "game/core/AudioManager.h"
#include "game/core/GameParentManager.h"
#include "game/core/MessageNames.h"
#include "game/core/Sys.h"
#include "game/core/TagNames.h"
#include "game/core/TemplatePaths.h"
#include "game/core/cmessage_center.h"
#include "game/data/GameDate.h"
#include "game/data/KindTables.h"

namespace {

namespace tag = FrameWork::tag;

// Degrees to radians as the ring points have always been laid out.
constexpr float kDegToRad = 0.017453292f;

// The damage a sub-bullet carries: its root is named with the decimal damage. A root with
// another name carries none.
int DamageCarriedBy(const engine::GameObject* bullet) {
    const engine::Transform* root = bullet->transform->parent();
    // A bullet without a parent carries no damage, though BulletHit still plays its sound and
    // gives its push.
    if (!root) return 0;
    const std::string& name = root->gameObject->name;
    int damage = 0;
    // Reads the leading digits and leaves damage at 0 when there are none or the number does not
    // fit: "25 x" gives 25, "bullet" gives 0.
    std::from_chars(name.data(), name.data() + name.size(), damage);
    return damage;
}

// The death of a creature whose kind the boss table does not hold, spelt once.
const std::string kPlainDeath(FrameWork::tpl::enemyDeadEffect.path());

}  // namespace

int SpecialEnemyTwo::ThresholdOf(int percentLost, int hp) {
    // Kept in single precision step by step: 30 % lost of 1000 gives 700, 70 % gives 299.
    const float share = static_cast<float>(100 - percentLost) * 0.01f;
    const float left = share * static_cast<float>(hp);
    return static_cast<int>(left);
}

int SpecialEnemyTwo::SpiderHpOf(int casterTotalHp, int percent) {
    // The product is taken in integers and the result truncated: 15 percent of 55 is 8.25, so a
    // spider gets 8.
    const float hp = static_cast<float>(casterTotalHp * percent) * 0.01f;
    return static_cast<int>(hp);
}

void SpecialEnemyTwo::OnEnable() {
    physicsBody = gameObject->GetComponent<engine::Rigidbody>();
    // Clears any velocity the body still has before the entrance begins.
    if (engine::Rigidbody* body = physicsBody.get()) body->velocity = glm::vec3(0.0f);
    if (engine::Animator* anim = enemyAnim.get()) {
        anim->Play("m_weapon_idle_A", 0, 0);
        anim->SetTrigger("move");
    }
    StartRoutine(BeginMove());
}

void SpecialEnemyTwo::Start() {
    PlaySound(engine::Random::Range(0, 3));
    bus_ = FrameWork::BusConnection(this);
    LoadHp();
}

void SpecialEnemyTwo::LoadHp() {
    engine::GameObject* bar = Sys::Instance().Get(FrameWork::tpl::bloodShow, transform);
    // Without a bar the boss fights on as usual, because every later use checks the handle first.
    if (!bar) return;
    bar->transform->SetLocalPosition(glm::vec3(0, barHeight, 0));
    bar->SetActive(true);
    bloodShowObj = bar;
    bloodShow = bar->GetComponent<BloodShow>();
}

engine::Routine SpecialEnemyTwo::BeginMove() {
    co_await engine::Wait(kEnterSeconds);
    // beginMove is more than the walking switch: OnTriggerEnter ignores contacts while it is
    // false, so from here on bullets count.
    beginMove = true;
    if (engine::Animator* anim = enemyAnim.get()) anim->Play("ZombieA_walk", 0, 0);
}

void SpecialEnemyTwo::EnemyInforGive(int enemyId, int enemyHp) {
    id = enemyId;
    HP = enemyHp;
    totalHp = enemyHp;
    // An id without a row leaves skillId, the speed and the thresholds as they were. With the
    // defaults that means speed 2 and no skill.
    if (const Enemy* row = GameDate::Instance().enemys.SkilledEnemy(enemyId)) {
        for (size_t k = 0; k < triggerHps.size(); ++k) {
            // A missing entry counts as 0 percent lost, which makes the threshold the full hit
            // points, so the first bullet hit that tests it reaches it.
            const int lost = k < row->triggerSkill.size() ? row->triggerSkill[k] : 0;
            triggerHps[k] = ThresholdOf(lost, HP);
        }
        enemySpeed = static_cast<float>(row->moveSpeed);
        skillId = row->skillId;
    }
    if (engine::Animator* anim = enemyAnim.get()) anim->SetTrigger("move");
    // The bar is made in Start, which may still lie ahead when the set-up comes right after
    // activation. The short wait lets the bar exist before its value is written.
    StartRoutine(BloodToShow());
}

engine::Routine SpecialEnemyTwo::BloodToShow() {
    co_await engine::Wait(0.1);
    ShowBlood();
}

void SpecialEnemyTwo::ShowBlood() {
    if (BloodShow* bar = bloodShow.get()) bar->ShowBlood(HP);
}

void SpecialEnemyTwo::FixedUpdate() {
    EnemyToMove();
    // Done after EnemyToMove has turned the body, so the bar ends the step with the camera's
    // rotation and not the boss's.
    if (engine::GameObject* bar = bloodShowObj.get())
        if (engine::Camera* camera = engine::Camera::main())
            bar->transform->SetRotation(camera->transform->rotation());
    backTime += static_cast<float>(engine::Time::deltaTime());
    // BulletHit sets backTime to 0, so a push lasts about one second before the velocity is
    // cleared. After two seconds the body is left alone.
    if (backTime > 1 && backTime < 2)
        if (engine::Rigidbody* body = physicsBody.get()) body->velocity = glm::vec3(0.0f);
}

void SpecialEnemyTwo::EnemyToMove() {
    if (!beginMove) return;
    if (!Sys::Instance().fightIsRun) {
        // Clearing the flag makes the next step return at the top, so "stand" is not triggered
        // again on every step.
        beginMove = false;
        if (engine::Animator* anim = enemyAnim.get()) anim->SetTrigger("stand");
        return;
    }
    const float step = static_cast<float>(engine::Time::deltaTime());
    // Points from the boss to the world origin, which is where it walks.
    const glm::vec3 d = -transform->position();
    const glm::vec3 forward(0, 0, 1);
    normal = glm::cross(forward, d);
    // Angle gives no direction, so the sign comes from the cross product, whose y equals d.x here.
    // A boss at (5, 0, 0) has d = (-5, 0, 0) and gets -90, which faces it towards the origin.
    angle = engine::Mathf::Angle(forward, d) * (normal.y < 0 ? -1.0f : 1.0f);
    quaternion = engine::Mathf::Euler(0, angle, 0);
    // Closes a share of the remaining turn: 8 percent for a 0.02 s step, so the boss swings round
    // instead of snapping.
    transform->SetRotation(engine::Mathf::Lerp(transform->rotation(), quaternion, step * 4));
    transform->Translate(transform->forward() * (enemySpeed * step));
}

void SpecialEnemyTwo::OnTriggerEnter(engine::Collider* other) {
    // Contacts are ignored while beginMove is false, which covers the entrance, a cast, the end of
    // the fight and the time after it has reached the player.
    if (!beginMove || dead_ || !other) return;
    engine::GameObject* hit = other->gameObject;
    if (const BulletKind* kind = battle::BulletKindOf(hit->tag))
        BulletHit(hit, *kind);
    else if (hit->CompareTag(tag::player))
        PlayerReached();
}

void SpecialEnemyTwo::HurtFeedback(const BulletKind& bullet) {
    battle::PlayHitSound(bullet);
    // Despite its name, deadEffect holds the latest hit effect.
    deadEffect = ShowEffect(bullet.hitEffect, transform->position());
}

void SpecialEnemyTwo::BulletHit(engine::GameObject* bullet, const BulletKind& kind) {
    HurtFeedback(kind);
    if (engine::Rigidbody* body = physicsBody.get()) {
        const glm::vec3 push = bullet->transform->forward();
        // The length test keeps a zero vector out of normalize, which would give a force that is
        // not a number.
        if (glm::length(push) > 0) body->AddForce(glm::normalize(push) * kHitPush);
    }
    HP -= DamageCarriedBy(bullet);
    // Runs before the death check, so a killing hit may start a cast as well. EnemyDead then stops
    // that routine.
    SkillTriggerTest();
    backTime = 0;
    if (HP <= 0) {
        EnemyDead();
        return;
    }
    if (engine::Animator* anim = enemyAnim.get()) anim->Play("ZombieA_hited", 0, 0);
    ShowBlood();
}

void SpecialEnemyTwo::PlayerReached() {
    // Also shuts OnTriggerEnter, so a further touch does not post gameFailed again.
    beginMove = false;
    if (engine::Animator* anim = enemyAnim.get()) anim->SetTrigger("attack");
    FrameWork::cmessage_center::Post(FrameWork::msg::gameFailed);
    // Some bosses leave a mark where they reach the gunner (the great ape slams the ground).
    if (const BossKind* kind = Kind(); kind && !kind->reachEffect.empty())
        ShowEffect(kind->reachEffect, transform->position() - glm::vec3(0, 0.5f, 0));
}

void SpecialEnemyTwo::SkillTriggerTest() {
    if (skillId == 0) return;
    // Guards the index below, as triggerHps has two entries.
    if (triggerNum > 1) return;
    // The thresholds are taken in order, one per call. With 700 and 299, a hit from 1000 down to
    // 200 starts the first cast, and the second waits for another bullet hit.
    if (HP > triggerHps[static_cast<size_t>(triggerNum)]) return;
    StartRoutine(SkillBegin());
    ++triggerNum;
}

engine::Routine SpecialEnemyTwo::SkillBegin() {
    engine::Log::Info("Boss技能播放");
    beginMove = false;
    casting_ = true;
    if (engine::GameObject* show = castingShow.get()) show->SetActive(true);
    co_await engine::Wait(0.1);
    // Other objects see this tag, while the boss's own contact handling is already closed by
    // beginMove.
    gameObject->tag = tag::dead;
    if (engine::Animator* anim = enemyAnim.get()) anim->Play("skill", 0, 0);
    co_await engine::Wait(1.0);
    SkillShow();
    // The extra wait comes after the skill has gone off, and the boss keeps its casting state
    // through it.
    if (const BossKind* kind = Kind(); kind && kind->afterSkillWait > 0)
        co_await engine::Wait(kind->afterSkillWait);
    casting_ = false;
    if (engine::GameObject* show = castingShow.get()) show->SetActive(false);
    beginMove = true;
    gameObject->tag = tag::enemy;
}

void SpecialEnemyTwo::SkillShow() {
    switch (skillId) {
        case 1: {
            const Enemy* summon = GameDate::Instance().enemys.SummonParameters();
            // skillPara holds the number of spiders and then their percentage of the caster's
            // total. Without both, nothing is summoned or announced.
            if (!summon || summon->skillPara.size() < 2) return;
            const int count = summon->skillPara[0];
            const int spiderHp = SpiderHpOf(totalHp, summon->skillPara[1]);
            for (const glm::vec3& point : GetPosList(count)) {
                engine::GameObject* spider = Sys::Instance().Get("littleSpider", "little/littleSpider",
                                                                 GameParentManager::enemyParent.get());
                if (!spider) continue;
                if (auto* little = spider->GetComponent<SpecialEnemyTwo>())
                    little->EnemyInforGive(kLittleSpiderId, spiderHp);
                // The position is set before LookAt, because the direction to the origin depends
                // on it.
                spider->transform->SetPosition(point);
                spider->transform->LookAt(glm::vec3(0.0f));
            }
            // Each spider raises deadEnemyNum when it dies, so the battle's total has to grow too.
            FrameWork::s_message added(FrameWork::msg::totalEnemyAdd);
            added.m_site = count;
            if (auto* bus = FrameWork::cmessage_center::instance()) bus->add_message(std::move(added));
            return;
        }
        case 2:
            FrameWork::cmessage_center::Post(FrameWork::msg::screenGreen);
            return;
        case 3:
            FrameWork::cmessage_center::Post(FrameWork::msg::friendShake);
            return;
        default:
            return;
    }
}

glm::vec3 SpecialEnemyTwo::GetPos() {
    // The angle is drawn in whole degrees. 90 puts the point 3 units along z from the boss.
    const float a = static_cast<float>(engine::Random::Range(0, 360)) * kDegToRad;
    return transform->position() + glm::vec3(std::cos(a) * kSummonRadius, 0, std::sin(a) * kSummonRadius);
}

std::vector<glm::vec3> SpecialEnemyTwo::GetPosList(int posNum) {
    std::vector<glm::vec3> points;
    for (int i = 0; i < posNum; ++i) {
        // The redraw loop finds a way out, since a single chosen point rules out only about 38 of
        // the 360 degrees on a ring of radius 3.
        glm::vec3 candidate = GetPos();
        // Each chosen point is compared once, in order; after a redraw the points already
        // passed are not looked at again.
        for (const glm::vec3& chosen : points)
            while (engine::Mathf::Distance(candidate, chosen) < 1.0f) candidate = GetPos();
        points.push_back(candidate);
    }
    return points;
}

// Damage without contact: it gives no push and does not call SkillTriggerTest, so a threshold
// passed here takes effect at the next bullet hit.
void SpecialEnemyTwo::EnemyBeHurt(int damage) {
    if (dead_) return;
    HP -= damage;
    // A chain hits with the bullets of the gun that started it.
    const GunKind* gun = battle::GunnerGun();
    if (const BulletKind* bullet = gun ? battle::BulletKindOf(gun->bullet) : nullptr) HurtFeedback(*bullet);
    if (HP <= 0) {
        EnemyDead();
        return;
    }
    // The hit clip plays only while walking, so it does not cut into the entrance or the "skill"
    // clip.
    if (beginMove)
        if (engine::Animator* anim = enemyAnim.get()) anim->Play("ZombieA_hited", 0, 0);
    ShowBlood();
}

// The position is taken by value because the routine outlives the message it came from.
engine::Routine SpecialEnemyTwo::LightingShow(glm::vec3 pos) {
    lightTime = engine::Random::Range(0.1f, 0.5f);
    co_await engine::Wait(lightTime);
    // Checked again after the wait, as the boss may have died or been switched off in the
    // meantime.
    if (!gameObject->activeInHierarchy() || dead_) co_return;
    if (const GunKind* gun = battle::GunnerGun()) {
        const glm::vec3 d = transform->position() - pos;
        // The sign follows d.x, as in EnemyToMove: a boss at x = -3 seen from the origin gives
        // -90. The link starts at pos and points towards the boss.
        const float heading = engine::Mathf::Angle(glm::vec3(0, 0, 1), d) * (d.x < 0 ? -1.0f : 1.0f);
        if (engine::GameObject* link =
                battle::ShowEffectByPath(gun->chainEffect, pos, engine::Mathf::Euler(0, heading, 0)))
            lightingEffect = link;
    }
    // The damage is read after the wait, so it is the value in force when the lightning lands.
    EnemyBeHurt(Sys::Instance().bulletDamage);
}

void SpecialEnemyTwo::EnemyDead() {
    // A boss dies once: a blast and a bullet in the same frame must not count it twice
    // (the object lingers until the end of the frame).
    if (dead_) return;
    dead_ = true;
    // Ends a cast in progress, which would otherwise set the enemy tag and beginMove again, and
    // any lightning still on its way.
    StopAllRoutines();
    PlaySound(3);
    beginMove = false;
    gameObject->tag = tag::dead;
    // Counted before enemyDead is posted, so whoever handles the message finds this death
    // included.
    Sys::Instance().deadEnemyNum += 1;
    FrameWork::cmessage_center::Post(FrameWork::msg::enemyDead);
    // A kind of its own dies with its own effect where it stands; anything else as a zombie does.
    if (const BossKind* kind = Kind())
        ShowEffect(kind->deathEffect, transform->position());
    else
        ShowEffect(kPlainDeath, transform->position() + glm::vec3(0, 1, 0));
    engine::Destroy(gameObject);
}

void SpecialEnemyTwo::message(const FrameWork::s_message& message) {
    if (!gameObject->activeInHierarchy() || dead_) return;
    if (message.m_type == FrameWork::msg::enemyAllDead) {
        // Kills outright, whatever hit points are left.
        EnemyDead();
    } else if (message.m_type == FrameWork::msg::lighting) {
        const GunKind* gun = battle::GunnerGun();
        lightingDistance = engine::Mathf::Distance(transform->position(), message.m_pos);
        // The reach is exclusive: a boss exactly chainReach away is not hit. Each lightning
        // message in range starts its own routine with its own delay.
        if (gun && lightingDistance < gun->chainReach) StartRoutine(LightingShow(message.m_pos));
    }
}

const BossKind* SpecialEnemyTwo::Kind() const {
    return GameDate::Instance().kinds.bosses.Find(id);
}

void SpecialEnemyTwo::PlaySound(int clip) {
    if (AudioManager* audio = AudioManager::Instance.get()) audio->PlayNoLoopMusic(clip, 1);
}

engine::GameObject* SpecialEnemyTwo::ShowEffect(const std::string& path, glm::vec3 position) {
    return battle::ShowEffectByPath(path, position, transform->rotation());
}
