// A partner fighting beside the gunner.
#include "game/battle/player/FriendControl.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/core/WorldFwd.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Collider.h"
#include "engine/settings/SettingsStore.h"
#include "game/battle/enemies/BattleEffects.h"
#include "game/battle/player/Bullet.h"
#include "game/battle/player/HandBoomControl.h"
#include "game/core/GameParentManager.h"
#include "game/core/MessageNames.h"
#include "game/core/Sys.h"
#include "game/core/TagNames.h"
#include "game/core/cmessage_center.h"
#include "game/data/GameDate.h"

namespace {

// Returns null when the table has no row for this attack type, so each caller tests the result
// before using it.
const PartnerKind* KindOf(int attackType) {
    return GameDate::Instance().kinds.partners.Find(attackType);
}

}  // namespace

// The stats are loaded before the bus connection is made. The connection is made even when
// LoadInfor has just switched the partner off, so message() checks activeInHierarchy before it
// starts a routine.
void FriendControl::Start() {
    LoadInfor();
    bus_ = FrameWork::BusConnection(this);
}

// The saved level is stored under the partner's English name, read from its level 1 row. A missing
// store, an empty name or an absent entry all give 0, which LoadInfor takes as "not in this
// battle".
int FriendControl::StoredLevel() const {
    const Partners& table = GameDate::Instance().partners;
    const std::string& key = table.PartnerReturn(friendId, 1).partnerNameEng;
    const engine::SettingsStore* store = engine::CurrentServices().settings;
    if (!store || key.empty()) return 0;
    return static_cast<int>(store->GetInt(key, 0));
}

void FriendControl::LoadInfor() {
    const int level = StoredLevel();
    if (level == 0) {
        gameObject->SetActive(false);
        return;
    }
    const Partner& p = GameDate::Instance().partners.PartnerReturn(friendId, level);
    // The table holds milliseconds: a coolDown of 1500 gives 1.5 s between shots.
    bornNeedTime = static_cast<float>(p.coolDown) / 1000.0f;
    bulletNum = p.bulletNum;
    damge = p.attack;
    collideRadius = static_cast<float>(p.range);
    if (engine::SphereCollider* sight = sphereCollider.get()) sight->radius = static_cast<float>(p.range);
    attackType = p.attackType;
    const PartnerKind* kind = KindOf(attackType);
    // Path and pool key are worked out once here and reused for each shot. An unknown kind leaves
    // the path empty, and Shoot returns before using it.
    shotPath_ = kind ? kind->ShotPath(bulletNum) : std::string();
    shotKey_ = game::PoolKeyOf(shotPath_);
    // Must follow the lines above: it reads bornNeedTime, attackType and the shot's key and path.
    PrewarmHitEffects();
    // A thrower keeps a few grenades ready in the pool, so throws in the fight create none.
    if (kind && kind->Throws())
        for (int i = 0; i < kGrenadesReady; ++i)
            Sys::Instance().Reload(HandBoomControl::kPoolKey, HandBoomControl::kTemplatePath,
                                   GameParentManager::bulletParent.get());
    // The flame hangs on the first barrel and is made only while fireEffect is empty, so loading
    // again adds no second one. It stays inactive until BeginAttack shows it.
    if (kind && !kind->flameEffect.empty() && !fireEffect && !gun.empty() && gun.front()) {
        engine::GameObject* flame =
            Sys::Instance().Get(game::PoolKeyOf(kind->flameEffect), kind->flameEffect, gun.front().get());
        if (flame) {
            flame->transform->SetLocalPosition(glm::vec3(0.0f));
            flame->transform->SetRotation(transform->rotation());
            flame->SetActive(false);
            fireEffect = flame;
        }
    }
}

std::string FriendControl::ShotPathOf(int attackType, int bulletNum) {
    const PartnerKind* kind = KindOf(attackType);
    return kind ? kind->ShotPath(bulletNum) : std::string();
}

void FriendControl::PrewarmHitEffects() const {
    // Every shot can hit: each of its sub-bullets goes on its first enemy, but every enemy
    // it touches in that physics step flinches.
    if (bornNeedTime <= 0) return;
    // Counts every barrel, and an empty gun list as one, so the estimate never falls to zero for
    // lack of barrels.
    const float shots =
        static_cast<float>(std::max<size_t>(1, gun.size())) * battle::ShotsPerSecond(bornNeedTime);
    // Expected hits per second: 4 shots a second with 3 sub-bullets each give 12 times
    // kEnemiesASubBulletTouches.
    auto hitsOf = [&](const std::string& key, const std::string& path) {
        return shots * static_cast<float>(SubBulletsOf(key, path) * kEnemiesASubBulletTouches);
    };
    const PartnerKind* kind = KindOf(attackType);
    // Throwers fire no bullet whose hits could be estimated; LoadInfor fills their grenade pool
    // instead.
    if (!kind || kind->Throws()) return;
    if (const BulletKind* bullet = GameDate::Instance().kinds.guns.FindBullet(kind->bullet))
        battle::PrewarmEffect(game::PoolKeyOf(bullet->hitEffect), bullet->hitEffect,
                              hitsOf(shotKey_, shotPath_));
    // The muzzle effect appears once per Shoot, from the first barrel, so its rate is not
    // multiplied by barrels or sub-bullets.
    if (!kind->muzzleEffect.empty())
        battle::PrewarmEffect(game::PoolKeyOf(kind->muzzleEffect), kind->muzzleEffect,
                              battle::ShotsPerSecond(bornNeedTime));
}

int FriendControl::SubBulletsOf(const std::string& key, const std::string& path) {
    // The first shot is made now, put in its pool for the fight, and tells how many
    // sub-bullets a shot carries.
    Sys& sys = Sys::Instance();
    engine::GameObject* shot = sys.Get(key, path, GameParentManager::bulletParent.get());
    if (!shot) return 1;
    const Bullet* bullet = shot->GetComponent<Bullet>();
    // A shot without a Bullet component counts as one sub-bullet, and the final max does the same
    // for an empty list, so hit effects are still prewarmed.
    const int sons = bullet ? static_cast<int>(bullet->bulletSons.size()) : 1;
    sys.Recycle(key, shot);
    return std::max(1, sons);
}

void FriendControl::Update() {
    // The grenade leaves the hand 0.8 s after the swing (kept as a countdown: throws are
    // frequent, and a countdown costs nothing to start).
    if (throwCountdown_ >= 0) {
        // A negative value means no throw is pending. With 0.01 s left, a 0.016 s frame gives
        // -0.006: the grenade goes once and the countdown is idle again.
        throwCountdown_ -= static_cast<float>(engine::Time::deltaTime());
        if (throwCountdown_ < 0) HandBoomShow();
    }
    // Runs after the countdown, so a throw begun in this frame starts counting down in the next
    // one.
    ButtletToBorn();
}

// Drops a pending throw, so a partner enabled again does not release a grenade from an earlier
// swing.
void FriendControl::OnDisable() {
    throwCountdown_ = -1;
}

void FriendControl::OnTriggerStay(engine::Collider* other) {
    if (other) SightStep(other->gameObject);
}

// Runs for each collider in sight. The first enemy seen becomes the target and is kept until it
// goes inactive; other colliders then only drive the turning.
void FriendControl::SightStep(engine::GameObject* seen) {
    engine::Transform* target = enemyTarget.get();
    if (!target) {
        if (seen && seen->CompareTag(FrameWork::tag::enemy)) {
            enemyTarget = seen->transform;
            // Taken once, when the target is chosen; HandBoomShow later throws at this point, not
            // at the target's current place.
            enemyTargetPos = seen->transform->position();
            if (!canAttack && Sys::Instance().fightIsRun) BeginAttack();
        }
        // Without a target at the start of the call the partner turns toward the world origin; a
        // target just taken is aimed at from the next call on.
        Round(glm::vec3(0.0f));
        return;
    }
    // Aims one unit in front of the target along its facing: an enemy at (0, 0, 8) walking toward
    // the origin is aimed at as (0, 0, 7).
    Round(target->position() + target->forward());
    if (!target->gameObject->activeInHierarchy()) {
        // Both steps are needed for the next enemy: an empty target lets SightStep choose again,
        // and a cleared canAttack lets BeginAttack run.
        enemyTarget.reset();
        StopAttack();
    }
}

void FriendControl::Round(glm::vec3 targetPos) {
    const glm::vec3 own = transform->position();
    // Taking the partner's own height keeps the direction level, so it turns only about the
    // vertical axis.
    dir = glm::vec3(targetPos.x, own.y, targetPos.z) - own;
    // The sight turns the partner once for every enemy in view, all towards the same aim: the
    // heading of an aim is worked out once.
    if (!aim_.known || std::memcmp(&aim_.dir, &dir, sizeof dir) != 0) {
        const glm::vec3 forward(0, 0, 1);
        aim_.normal = glm::cross(forward, dir);
        // Angle has no sign, so the side comes from the cross product, whose y equals dir.x. A dir
        // of (-3, 0, 3) gives -45 degrees, (3, 0, 3) gives +45.
        aim_.angle = engine::Mathf::Angle(forward, dir) * (aim_.normal.y < 0 ? -1.0f : 1.0f);
        aim_.turn = engine::Mathf::Euler(0, aim_.angle, 0);
        aim_.dir = dir;
        aim_.known = true;
    }
    normal = aim_.normal;
    angle = aim_.angle;
    quaternion = aim_.turn;
    const float step = static_cast<float>(engine::World::Current().time().deltaTime);
    // Each call closes a share of the remaining turn, so several colliders in view turn the
    // partner faster. The cap at 1 keeps a long step from passing the heading.
    TurnTowards(quaternion, std::min(1.0f, kTurnRate * step));
}

void FriendControl::TurnTowards(const glm::quat& heading, float share) {
    // SetRotation(Lerp(rotation(), heading, share)) worked out as the transform does it, from
    // the parent's rotation and the local one: the sight turns the partner once per enemy in
    // view each physics step, while the slot it stands in stays put.
    engine::Transform* parent = transform->parent();
    // With no parent the local rotation is the world rotation, so no conversion is needed.
    if (!parent) {
        transform->SetLocalRotation(engine::Mathf::Lerp(transform->localRotation(), heading, share));
        return;
    }
    const glm::quat parentRotation = parent->rotation();
    if (!parentTurn_.known || std::memcmp(&parentTurn_.rotation, &parentRotation, sizeof parentRotation) != 0)
        parentTurn_ = {true, parentRotation, glm::inverse(parentRotation)};
    const glm::quat world = parentRotation * transform->localRotation();
    // The blend is done in world space, then the parent's inverse brings it back to local space.
    transform->SetLocalRotation(parentTurn_.inverse * engine::Mathf::Lerp(world, heading, share));
}

void FriendControl::ButtletToBorn() {
    if (!canAttack || !Sys::Instance().fightIsRun) return;
    countTime += static_cast<float>(engine::Time::deltaTime());
    if (countTime <= bornNeedTime) return;
    // Time beyond the interval is dropped, so a frame fires at most once. With 0.5 s needed and
    // 0.2 s frames, the shot comes at 0.6 s and counting restarts from 0.
    countTime = 0;
    Shoot();
}

// The kind decides the way of attacking: throw after a delay, fire every barrel, or fire the first
// barrel with an optional muzzle effect.
void FriendControl::Shoot() {
    engine::Animator* anim = friendAnim.get();
    auto swing = [anim] {
        if (anim) anim->Play("attack", 0, 0);
    };
    engine::Transform* first = gun.empty() ? nullptr : gun.front().get();
    const PartnerKind* kind = KindOf(attackType);
    if (!kind) return;
    if (kind->Throws()) {
        if (!enemyTarget) return;
        swing();
        // Only arms the countdown; Update calls HandBoomShow when it runs out.
        throwCountdown_ = kThrowDelay;
        return;
    }
    const int damage = kind->UsesGunnerDamage() ? Sys::Instance().bulletDamage : damge;
    if (kind->FiresEveryBarrel()) {
        for (auto& barrel : gun) {
            if (!barrel) continue;
            swing();
            if (kind->barrelFlash)
                if (engine::ParticleSystem* flash = shootBoomEffect.get()) flash->Play();
            FireFrom(barrel.get(), shotKey_, shotPath_, damage);
        }
        return;
    }
    swing();
    if (!first) return;
    FireFrom(first, shotKey_, shotPath_, damage);
    if (kind->muzzleEffect.empty()) return;
    if (engine::GameObject* flash = Sys::Instance().Get(
            game::PoolKeyOf(kind->muzzleEffect), kind->muzzleEffect, GameParentManager::effectParent.get())) {
        flash->transform->SetPosition(first->position());
        flash->transform->SetRotation(first->rotation());
        flash->SetActive(true);
        shooutEffect = flash;
    }
}

// Name, position and rotation are set before activation, because enabling a Bullet starts its
// flight. A damage of 12 makes the name "12", which the enemy reads on a hit.
engine::GameObject* FriendControl::FireFrom(engine::Transform* barrel, const std::string& key,
                                            const std::string& path, int damage) {
    engine::GameObject* shot = Sys::Instance().Get(key, path, GameParentManager::bulletParent.get());
    if (!shot) return nullptr;
    shot->name = std::to_string(damage);
    shot->transform->SetPosition(barrel->position());
    shot->transform->SetRotation(barrel->rotation());
    shot->SetActive(true);
    Buttlet = shot;
    return shot;
}

void FriendControl::HandBoomShow() {
    engine::Transform* first = gun.empty() ? nullptr : gun.front().get();
    engine::GameObject* boom = Sys::Instance().Get(HandBoomControl::kPoolKey, HandBoomControl::kTemplatePath,
                                                   GameParentManager::bulletParent.get());
    if (!boom) return;
    boom->name = std::to_string(damge);
    // Without a barrel the grenade leaves from the partner's own position.
    const engine::Transform* from = first ? first : transform;
    boom->transform->SetPosition(from->position());
    boom->transform->SetRotation(from->rotation());
    boom->SetActive(true);
    Buttlet = boom;
    if (HandBoomControl* control = boom->GetComponent<HandBoomControl>()) control->BeginJump(enemyTargetPos);
}

bool FriendControl::ShootEffectWhileAttacking() const {
    const PartnerKind* kind = KindOf(attackType);
    return kind && kind->shootEffectWhileAttacking;
}

void FriendControl::BeginAttack() {
    canAttack = true;
    if (ShootEffectWhileAttacking())
        if (engine::ParticleSystem* effect = shootEffect.get()) effect->Play();
    if (engine::GameObject* flame = fireEffect.get()) flame->SetActive(true);
}

// Leaves throwCountdown_ alone, so a swing already begun still releases its grenade.
void FriendControl::StopAttack() {
    canAttack = false;
    if (ShootEffectWhileAttacking())
        if (engine::ParticleSystem* effect = shootEffect.get()) effect->Stop();
    if (engine::GameObject* flame = fireEffect.get()) flame->SetActive(false);
}

void FriendControl::message(const FrameWork::s_message& message) {
    if (message.m_type == FrameWork::msg::friendShake) {
        if (gameObject->activeInHierarchy()) StartRoutine(MissileAttack());
    } else if (message.m_type == FrameWork::msg::heroGameOverAnim) {
        StopAttack();
    }
}

void FriendControl::ShowEffect(const std::string& path, glm::vec3 position) {
    engine::GameObject* effect =
        Sys::Instance().Get(game::PoolKeyOf(path), path, GameParentManager::effectParent.get());
    if (!effect) return;
    effect->transform->SetPosition(position);
    effect->transform->SetRotation(transform->rotation());
    effect->SetActive(true);
}

engine::Routine FriendControl::MissileAttack() {
    co_await engine::Wait(kStunDelay);
    ShowEffect("little/King Kong/kingkong_guided missile_dd", transform->position());
    co_await engine::Wait(kMissileToBlast);
    // Targeting itself marks the stun: SightStep sees an active target, so it takes no enemy and
    // starts no attack, and aiming just ahead of itself keeps the partner's heading.
    enemyTarget = transform;
    StopAttack();
    StartRoutine(FromShakeWake(kStunSeconds));
    ShowEffect("little/King Kong/boss_dizziness_kingkong", transform->position() + glm::vec3(0, 2, 0));
    ShowEffect("little/King Kong/boss_blast_baozha 1", transform->position() - glm::vec3(0, 0.5f, 0));
}

engine::Routine FriendControl::FromShakeWake(float time) {
    co_await engine::Wait(time);
    // Ends the self-targeting so that SightStep can choose an enemy again; the attack resumes only
    // if the fight is still running.
    enemyTarget.reset();
    if (Sys::Instance().fightIsRun) BeginAttack();
}
