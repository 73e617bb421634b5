// The gunner's gun.
#include "game/battle/player/Gun.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "game/battle/enemies/BattleEffects.h"
#include "game/core/AudioManager.h"
#include "game/core/GameParentManager.h"
#include "game/core/MessageNames.h"
#include "game/core/Sys.h"
#include "game/core/cmessage_center.h"
#include "game/data/GameDate.h"

namespace {

// Counts frame time and, once the interval has passed, takes a bullet and its muzzle effect from
// the shared pools and places them on the gun's node. Start joins the message bus and copies the
// hero's numbers in; after that, messages only switch canAttack or the kind of gun, and Update
// does the firing. The row found by KindOf decides which sounds, flame and templates are used, so
// a kind without a row stays silent. Sys carries the damage and the attack kind between the gun
// and the rest of the battle.
AudioManager* Audio() {
    return AudioManager::Instance.get();
}

}  // namespace

const GunKind* Gun::KindOf(int attackType) {
    return GameDate::Instance().kinds.guns.Find(attackType);
}

Gun::Shot Gun::ShotOf(int attackType, int bulletNum) {
    const GunKind* kind = KindOf(attackType);
    if (!kind) return {};
    const std::string bullet = kind->BulletPath(bulletNum);
    return {game::PoolKeyOf(bullet), bullet, game::PoolKeyOf(kind->muzzleEffect), kind->muzzleEffect};
}

void Gun::Start() {
    bus_ = FrameWork::BusConnection(this);
    InforLoad();
}

void Gun::Update() {
    ButtletToBorn(static_cast<float>(engine::Time::deltaTime()));
}

void Gun::InforLoad() {
    GameDate& data = GameDate::Instance();
    const Hero* hero = data.heroManager.HeroAt(data.date.maxHeroLv);
    // Without a hero row the gun keeps its field defaults, and Sys keeps whatever damage it held
    // before.
    if (!hero) {
        engine::Log::Warn("gun: no hero at level {}", data.date.maxHeroLv);
        return;
    }
    Sys& sys = Sys::Instance();
    sys.bulletDamage = hero->attack;
    bulletNum = hero->bulletNum;
    // The table holds milliseconds and the frame clock counts seconds: a coolDown of 180 becomes
    // 0.18.
    bornNeedTime = static_cast<float>(hero->coolDown) / 1000.0f;
    attackType = hero->attackType;
    sys.attackType = hero->attackType;
    PrewarmHitEffects();
}

void Gun::PrewarmHitEffects() const {
    // Every bullet can hit, and every hit can kill: as many flinches and deaths a second as
    // bullets leave the gun.
    if (bornNeedTime <= 0) return;
    const float perSecond = static_cast<float>(std::max(1, bulletNum)) * battle::ShotsPerSecond(bornNeedTime);
    const GunKind* kind = KindOf(attackType);
    const BulletKind* bullet = kind ? GameDate::Instance().kinds.guns.BulletOf(*kind) : nullptr;
    if (!bullet) return;
    for (const std::string* path : {&bullet->hitEffect, &bullet->deathEffect})
        battle::PrewarmEffect(game::PoolKeyOf(*path), *path, perSecond);
}

void Gun::ButtletToBorn(float frameSeconds) {
    // Time also adds up while the gun may not fire, so if more than one interval has passed before
    // the attack begins, the first shot leaves in the next update.
    countTime += frameSeconds;
    const GunKind* kind = KindOf(attackType);
    if (!kind) return;  // a hero without a gun
    if (!(countTime > bornNeedTime) || !canAttack) return;
    if (kind->firesOnlyInFight && !Sys::Instance().fightIsRun) return;
    if (kind->shotSound != 0)
        if (AudioManager* audio = Audio()) audio->PlayNoLoopMusic(kind->shotSound, 1.0f);
    // The overshoot is dropped, not carried over: with a 0.2 s interval and 16 ms frames, a shot
    // leaves on the 13th frame, at 0.208 s. The early returns above leave the count alone, so a
    // held-back shot leaves as soon as its condition is met.
    countTime = 0.0f;
    Fire();
}

const Gun::Shot& Gun::CurrentShot() {
    // shotKind_ starts empty and so differs from every kind, which makes the first call build the
    // strings. A change of kind or bullet count rebuilds them at the next shot.
    if (shotKind_ != attackType || shotBullets_ != bulletNum) {
        shot_ = ShotOf(attackType, bulletNum);
        shotKind_ = attackType;
        shotBullets_ = bulletNum;
    }
    return shot_;
}

const std::string& Gun::DamageName(int damage) {
    if (damageOfName_ != damage) {
        damageName_ = std::to_string(damage);
        damageOfName_ = damage;
    }
    return damageName_;
}

void Gun::Fire() {
    Sys& sys = Sys::Instance();
    const Shot& shot = CurrentShot();
    if (engine::GameObject* bullet =
            sys.Get(shot.bulletKey, shot.bulletPath, GameParentManager::bulletParent.get())) {
        // Name and pose are set before activation, so the bullet never becomes active with the
        // damage or place of an earlier shot.
        bullet->name = DamageName(sys.bulletDamage);
        bullet->transform->SetPosition(transform->position());
        bullet->transform->SetRotation(transform->rotation());
        bullet->SetActive(true);
    }
    if (shot.muzzleKey.empty()) return;
    engine::GameObject* flash =
        sys.Get(shot.muzzleKey, shot.muzzlePath, GameParentManager::effectParent.get());
    shooutEffect = flash;
    if (!flash) return;
    flash->transform->SetPosition(transform->position());
    flash->transform->SetRotation(transform->rotation());
    flash->SetActive(true);
}

void Gun::StartLoop(const GunKind& kind) {
    if (kind.loopSound != 0)
        if (AudioManager* audio = Audio()) audio->PlayLoopMusic(kind.loopSound, 1.0f);
}

void Gun::BeginAttack() {
    canAttack = true;
    const GunKind* kind = KindOf(attackType);
    if (!kind) return;
    StartLoop(*kind);
    if (!kind->flameEffect.empty()) ShowFlame(*kind);
}

void Gun::StopAttack() {
    canAttack = false;
    const GunKind* kind = KindOf(attackType);
    if (kind && !kind->flameEffect.empty())
        if (engine::GameObject* flame = fireEffect.get()) flame->SetActive(false);
}

void Gun::ChangeType() {
    // The old kind's loop and flame end before attackType changes. Damage, interval and bullet
    // count stay those of the hero, as only the kind is read again.
    battle::StopGunLoops();
    if (engine::GameObject* flame = fireEffect.get()) flame->SetActive(false);
    attackType = Sys::Instance().attackType;
    canAttack = true;
    const GunKind* kind = KindOf(attackType);
    if (!kind) return;
    StartLoop(*kind);
    // A flame that exists stays hidden: the tutorial only ever switches from a gun without one.
    if (!kind->flameEffect.empty() && !fireEffect) ShowFlame(*kind);
}

void Gun::ShowFlame(const GunKind& kind) {
    // A second start of the attack shows the flame it already has.
    if (engine::GameObject* existing = fireEffect.get()) {
        existing->SetActive(true);
        return;
    }
    engine::GameObject* flame =
        Sys::Instance().Get(game::PoolKeyOf(kind.flameEffect), kind.flameEffect, transform);
    fireEffect = flame;
    if (!flame) return;
    flame->transform->SetParent(transform);
    flame->transform->SetLocalPosition(glm::vec3(0.0f));
    // The flame takes the gun's world rotation after it has been parented, so it points along the
    // shots.
    flame->transform->SetRotation(transform->rotation());
    flame->SetActive(true);
}

void Gun::message(const FrameWork::s_message& message) {
    if (message.m_type == FrameWork::msg::beingAttack)
        BeginAttack();
    else if (message.m_type == FrameWork::msg::gameFailed)
        StopAttack();
    else if (message.m_type == FrameWork::msg::gunChangeType)
        ChangeType();
}
