// The gunner's gun: once the battle has begun it fires by itself, one shot every
// Hero.coolDown milliseconds, from its node in the direction the gunner faces. The hero's
// attackType is a row of the gun table (kinds/guns.json), which gives the bullet, the muzzle
// effect or the flame kept on the gun, the loop sound from the start of the attack and the
// sound of each shot. A kind the table does not hold (0) fires nothing. Every shot's bullet root is named
// with the damage of one hit (Sys::bulletDamage), which is what the enemies subtract.
#pragma once

#include <optional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "game/core/BusConnection.h"
#include "game/core/IMessage.h"
#include "game/data/AttackKinds.h"

class GunKind;

class Gun : public engine::Component, public FrameWork::IMessage {
  public:
    // What one kind of gun fires: the bullet's pool key and template, and the muzzle effect's
    // (empty for the flamethrower, whose flame stays on the gun).
    struct Shot {
        std::string bulletKey, bulletPath, muzzleKey, muzzlePath;
    };
    // The shot of a kind; empty keys for a kind that fires nothing.
    static Shot ShotOf(int attackType, int bulletNum);
    // The gun table's row of a kind, or nullptr for a hero without a gun.
    static const GunKind* KindOf(int attackType);

    float bornNeedTime = 0.2f;
    float countTime = 0.0f;
    int bulletNum = 3;
    int attackType = game::AttackNumber(game::GunnerAttack::MachineGun);
    engine::Ref<engine::GameObject> fireEffect;
    engine::Ref<engine::GameObject> shooutEffect;
    bool canAttack = false;

    void Start() override;
    void Update() override;
    void message(const FrameWork::s_message& message) override;

    // Reads damage, bullets, interval and kind from the hero of the save's maxHeroLv.
    void InforLoad();
    // One frame of firing: the interval test is strict, and at most one shot leaves per frame.
    void ButtletToBorn(float frameSeconds);
    void BeginAttack();
    void StopAttack();
    // The battle tutorial swaps the gun for the kind in Sys::attackType.
    void ChangeType();

    std::string TypeName() const override { return "Gun"; }

  private:
    // Fills the pools of the hit and death effects this gun's bullets cause.
    void PrewarmHitEffects() const;
    void Fire();
    void ShowFlame(const GunKind& kind);
    void StartLoop(const GunKind& kind);
    // The shot of the current kind and the damage as text, kept so a shot allocates nothing.
    const Shot& CurrentShot();
    const std::string& DamageName(int damage);

    FrameWork::BusConnection bus_;
    Shot shot_;
    std::optional<int> shotKind_;
    int shotBullets_ = -1;
    std::string damageName_;
    int damageOfName_ = -1;
};
