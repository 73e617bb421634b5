// The kind tables: what each kind of special group, boss and gun means, written once in
// assets/kinds/ and read by every place that needs it (the spawner, the battle controller, the
// enemies, the gun, the game-over screen, the tutorial and the content checks).
//
//   kinds/specials.json  a special group: its template (and a second one some releases take),
//                        the template of its members, how its hit points are shared, where it
//                        enters and whether its first member stands still when hit. How many
//                        members it has is counted from its template, not written twice.
//   kinds/bosses.json    a boss (or a creature a boss calls up): its template, entrance and
//                        death effects, the effect it leaves where it reaches the gunner and the
//                        pause after its skill.
//   kinds/partners.json  a partner's attack kind: which barrels fire, its shot and the bullet
//                        kind it hits with, whose damage it carries, its muzzle and flame effects.
//   kinds/guns.json      the gunner's gun per hero attackType: its bullet template and bullet
//                        kind, muzzle and flame effects, its loop and shot sounds, and how far
//                        the lightning chain its hits start reaches; and the bullet kinds by the
//                        tag their hit volumes carry: the sound, hit effect and death effect of
//                        a hit (the gunner's shots and the partners' alike).
//
// A stage naming a special or boss id the tables lack, or a hero whose attackType is no gun
// (0 stays "no gun"), stops the start like a malformed table.
#pragma once

#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "game/data/RecordJson.h"

namespace engine {
class AssetSource;
}

class SpecialKind {
  public:
    int id = 0;
    std::string poolKey;       // the pool the released group is taken from and goes back to
    std::string templatePath;  // "little/enemy101"
    std::string memberTemplate;
    // A second look for the group: a roll of 0-9 at or above otherFromRoll takes it (0: none).
    std::string otherTemplatePath;
    std::string otherMemberTemplate;
    int otherFromRoll = 0;
    int hpShare = 1;                 // each member gets the stage's hit points divided by this
    std::string placement = "ring";  // "ring": on the spawn ring facing in; "centre": round the gunner
    int stillFirst = 0;              // 1: the first member takes no knock-back
    int members = 0;                 // counted from the template's SpecialEnemy when loaded

    static constexpr auto Fields() {
        using game::Field;
        return std::tuple{Field{"id", &SpecialKind::id},
                          Field{"poolKey", &SpecialKind::poolKey},
                          Field{"templatePath", &SpecialKind::templatePath},
                          Field{"memberTemplate", &SpecialKind::memberTemplate},
                          Field{"otherTemplatePath", &SpecialKind::otherTemplatePath},
                          Field{"otherMemberTemplate", &SpecialKind::otherMemberTemplate},
                          Field{"otherFromRoll", &SpecialKind::otherFromRoll},
                          Field{"hpShare", &SpecialKind::hpShare},
                          Field{"placement", &SpecialKind::placement},
                          Field{"stillFirst", &SpecialKind::stillFirst}};
    }
    bool EntersAtCentre() const { return placement == "centre"; }
};

class SpecialKinds {
  public:
    std::vector<SpecialKind> specialArray;
    static constexpr std::string_view assetPath = "kinds/specials";
    static constexpr auto Fields() {
        return std::tuple{game::Field{"specialArray", &SpecialKinds::specialArray}};
    }
    static std::string CheckRanges(const SpecialKinds& table);

    // The kind of an id, or nullptr.
    const SpecialKind* Find(int id) const;
    // Counts each kind's members from its template files; the first fault, empty if none.
    std::string CountMembers(const engine::AssetSource& assets);
};

class BossKind {
  public:
    int id = 0;
    std::string templatePath;
    std::string entranceEffect;
    std::string deathEffect;
    std::string reachEffect;   // left where the boss reaches the gunner; "" for none
    float afterSkillWait = 0;  // seconds it stands after its skill before walking on
    int summoned = 0;          // 1: only ever called up by another boss, never a stage's boss

    static constexpr auto Fields() {
        using game::Field;
        return std::tuple{Field{"id", &BossKind::id},
                          Field{"templatePath", &BossKind::templatePath},
                          Field{"entranceEffect", &BossKind::entranceEffect},
                          Field{"deathEffect", &BossKind::deathEffect},
                          Field{"reachEffect", &BossKind::reachEffect},
                          Field{"afterSkillWait", &BossKind::afterSkillWait},
                          Field{"summoned", &BossKind::summoned}};
    }
};

class BossKinds {
  public:
    std::vector<BossKind> bossArray;
    static constexpr std::string_view assetPath = "kinds/bosses";
    static constexpr auto Fields() { return std::tuple{game::Field{"bossArray", &BossKinds::bossArray}}; }
    static std::string CheckRanges(const BossKinds& table);

    const BossKind* Find(int id) const;
};

// A kind of bullet, by the tag its hit volumes carry ("bulletSon", "firebullet",
// "lightbullet"): what an enemy plays and shows when one hits it, and the effect it dies with.
class BulletKind {
  public:
    std::string tag;
    int hitSound = 0;
    std::string hitEffect;
    std::string deathEffect;

    static constexpr auto Fields() {
        using game::Field;
        return std::tuple{Field{"tag", &BulletKind::tag}, Field{"hitSound", &BulletKind::hitSound},
                          Field{"hitEffect", &BulletKind::hitEffect},
                          Field{"deathEffect", &BulletKind::deathEffect}};
    }
};

class GunKind {
  public:
    int id = 0;
    std::string bulletTemplate;  // "{bullets}" stands for the hero's bulletNum
    std::string bullet;          // the bullet kind its shots hit with
    std::string muzzleEffect;    // shown at the gun with every shot; "" for none
    std::string flameEffect;     // kept burning on the gun while it fires; "" for none
    int loopSound = 0;           // plays while the gun fires; every battle end and the tutorial stop it
    int shotSound = 0;           // plays with every shot; 0 for none
    int firesOnlyInFight = 0;
    // Its hits start a lightning chain that hurts every enemy this close to the hit, each
    // through the link effect; 0 for a gun whose hits start none.
    float chainReach = 0;
    std::string chainEffect;

    static constexpr auto Fields() {
        using game::Field;
        return std::tuple{Field{"id", &GunKind::id},
                          Field{"bulletTemplate", &GunKind::bulletTemplate},
                          Field{"bullet", &GunKind::bullet},
                          Field{"muzzleEffect", &GunKind::muzzleEffect},
                          Field{"flameEffect", &GunKind::flameEffect},
                          Field{"loopSound", &GunKind::loopSound},
                          Field{"shotSound", &GunKind::shotSound},
                          Field{"firesOnlyInFight", &GunKind::firesOnlyInFight},
                          Field{"chainReach", &GunKind::chainReach},
                          Field{"chainEffect", &GunKind::chainEffect}};
    }
    // The bullet template for a number of parallel bullets.
    std::string BulletPath(int bullets) const;
    bool Chains() const { return chainReach > 0; }
};

class GunKinds {
  public:
    std::vector<GunKind> gunArray;
    std::vector<BulletKind> bulletArray;
    static constexpr std::string_view assetPath = "kinds/guns";
    static constexpr auto Fields() {
        return std::tuple{game::Field{"gunArray", &GunKinds::gunArray},
                          game::Field{"bulletArray", &GunKinds::bulletArray}};
    }
    static std::string CheckRanges(const GunKinds& table);

    const GunKind* Find(int id) const;
    // The bullet kind of a tag, or nullptr for anything that is no bullet.
    const BulletKind* FindBullet(std::string_view tag) const;
    // The bullet kind a gun's shots hit with (checked to exist when the table loads).
    const BulletKind* BulletOf(const GunKind& gun) const { return FindBullet(gun.bullet); }
    // Every loop sound a gun can leave playing, each once.
    std::vector<int> LoopSounds() const;
};

class PartnerKind {
  public:
    int id = 0;
    // "everyBarrel": a shot from each barrel; "firstBarrel": one from the first barrel;
    // "throw": a grenade at the spot the target stood on, a moment after the swing.
    std::string firing = "everyBarrel";
    std::string shotTemplate;    // "{bullets}" stands for the partner's bulletNum; "" when it throws
    std::string damage = "own";  // "own": the partner's attack; "gunner": the gunner's bullet damage
    std::string bullet;          // the bullet kind its shots hit with (kinds/guns.json); "" when it throws
    std::string muzzleEffect;    // shown at the barrel with every shot; "" for none
    std::string flameEffect;     // kept on the first barrel, burning while it attacks; "" for none
    int barrelFlash = 0;         // 1: the partner's own flash plays with every shot
    int shootEffectWhileAttacking = 0;  // 1: the partner's shooting effect runs while it attacks

    static constexpr auto Fields() {
        using game::Field;
        return std::tuple{Field{"id", &PartnerKind::id},
                          Field{"firing", &PartnerKind::firing},
                          Field{"shotTemplate", &PartnerKind::shotTemplate},
                          Field{"damage", &PartnerKind::damage},
                          Field{"bullet", &PartnerKind::bullet},
                          Field{"muzzleEffect", &PartnerKind::muzzleEffect},
                          Field{"flameEffect", &PartnerKind::flameEffect},
                          Field{"barrelFlash", &PartnerKind::barrelFlash},
                          Field{"shootEffectWhileAttacking", &PartnerKind::shootEffectWhileAttacking}};
    }
    bool Throws() const { return firing == "throw"; }
    bool FiresEveryBarrel() const { return firing == "everyBarrel"; }
    bool UsesGunnerDamage() const { return damage == "gunner"; }
    // The shot's template for a number of bullets; "" for a thrower.
    std::string ShotPath(int bullets) const;
};

class PartnerKinds {
  public:
    std::vector<PartnerKind> partnerKindArray;
    static constexpr std::string_view assetPath = "kinds/partners";
    static constexpr auto Fields() {
        return std::tuple{game::Field{"partnerKindArray", &PartnerKinds::partnerKindArray}};
    }
    static std::string CheckRanges(const PartnerKinds& table);

    const PartnerKind* Find(int id) const;
};

// The kind tables as the game holds them.
struct KindTableSet {
    SpecialKinds specials;
    BossKinds bosses;
    GunKinds guns;
    PartnerKinds partners;
};

class Stages;
class HeroManager;
class Partners;

namespace game {

// The first special or boss id of a stage, gun of a hero or attack kind of a partner that has
// no entry in the kind tables, or partner attack kind naming a bullet kind the gun table lacks,
// as "file: row.field: ..."; empty when every id has one.
std::string CheckKindIds(const Stages& stages, const HeroManager& heroes, const Partners& partners,
                         const KindTableSet& kinds);

// The last part of a template path, which is the pool key effects and bullets go under.
std::string PoolKeyOf(std::string_view templatePath);

}  // namespace game
