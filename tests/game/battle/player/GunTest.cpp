// The gunner's gun and its bullets: the strict firing interval, the kinds of gun, damage
// carried in the bullet's name, sub-bullets that hit once per flight and come back with the
// pool, the machine-gun templates' spread, the lightning chain and the flame.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "game/battle/player/Bullet.h"
#include "game/battle/player/BulletSon.h"
#include "game/battle/player/Gun.h"
#include "game/battle/player/LightingBulletSon.h"
#include "game/battle/player/Player.h"
#include "game/core/GameParentManager.h"
#include "game/core/IMessage.h"
#include "game/core/MessageNames.h"
#include "game/core/cmessage_center.h"
#include "tests/game/GameFixture.h"

namespace {

// Fires the gun in a world with the game's content and follows each shot from the hero's row to
// the target. On Start the gun copies the row's damage, bullet count, interval and kind;
// ButtletToBorn then adds up time and releases a bullet whose name is its damage, and whose
// sub-bullets do the hitting. Some tests call ButtletToBorn with a chosen frame time, others let
// frames run. The hero tables, Sys, the pool and the message centre are shared, so the order in
// which a test sets them matters.
constexpr int kMachineGun = game::AttackNumber(game::GunnerAttack::MachineGun);
constexpr int kFlamethrower = game::AttackNumber(game::GunnerAttack::Flamethrower);
constexpr int kLightningGun = game::AttackNumber(game::GunnerAttack::LightningGun);

// Stands in for an enemy: a living body that remembers the damage each sub-bullet carried.
class TargetDummy : public engine::Component {
  public:
    std::vector<int> hits;
    void OnTriggerEnter(engine::Collider* other) override {
        const engine::GameObject* son = other->gameObject;
        if (son->tag != "bulletSon" && son->tag != "firebullet" && son->tag != "lightbullet") return;
        // The damage is the name of the sub-bullet's parent. std::stoi throws on a name that is
        // not a number, so a bullet must be named before it reaches a target.
        hits.push_back(std::stoi(son->transform->parent()->gameObject->name));
    }
};

// Keeps the lightning messages it hears. It is registered by its address, so it has to be removed
// from the message centre before it goes out of scope.
class Recorder : public FrameWork::IMessage {
  public:
    std::vector<FrameWork::s_message> got;
    void message(const FrameWork::s_message& m) override {
        if (m.m_type == FrameWork::msg::lighting) got.push_back(m);
    }
};

class GunTest : public GameFixture {
  protected:
    GunTest() {
        RegisterContent();
        GameDate::Instance().LoadInfor();
        GameDate::Instance().LoadInfor();
        FrameWork::cmessage_center::instance();
        GameParentManager::Init(nullptr);
        Sys::Instance().sceneName = "fight1";
        // The lightning gun fires nothing while this is false, so tests begin with the fight
        // running.
        Sys::Instance().fightIsRun = true;
    }

    // A gun that fires like hero level lv's, on its own node at (0, 1, 0) facing +z.
    Gun* MakeGun(int lv) {
        // A zero-based index into heroArray, so 12 means level 13. It has to be set before the
        // frame below, in which the gun reads its hero.
        GameDate::Instance().date.maxHeroLv = lv;
        engine::GameObject* node = world->CreateGameObject("gunNode");
        node->transform->SetPosition({0, 1, 0});
        Gun* g = node->AddComponent<Gun>();
        Frames(1);  // Start reads the hero
        return g;
    }
    // Finds active bullets only, which lets a test drop earlier shots from the count by switching
    // them off.
    std::vector<Bullet*> FlyingBullets() const { return world->FindObjectsOfType<Bullet>(); }
    TargetDummy* Target(glm::vec3 at) {
        engine::GameObject* body = world->CreateGameObject("enemy");
        body->tag = "enemy";
        body->transform->SetPosition(at);
        // Kinematic, so physics does not move the target out of the line of fire.
        body->AddComponent<engine::Rigidbody>()->isKinematic = true;
        auto* volume = body->AddComponent<engine::SphereCollider>();
        volume->isTrigger = true;
        volume->radius = 0.6f;
        return body->AddComponent<TargetDummy>();
    }
    // Takes the direct children that have a collider, leaving out purely visual ones. Inactive
    // children are included, so a test can see which sub-bullets were spent.
    static std::vector<engine::GameObject*> Sons(engine::GameObject* root) {
        std::vector<engine::GameObject*> out;
        for (engine::Transform* child : root->transform->children())
            if (child->gameObject->GetComponent<engine::Collider>()) out.push_back(child->gameObject);
        return out;
    }
};

TEST_F(GunTest, InforLoadReadsTheHeroOfTheBestLevel) {
    Gun* gun = MakeGun(12);  // level 13: a flamethrower
    const Hero& hero = GameDate::Instance().heroManager.heroArray[12];
    EXPECT_EQ(Sys::Instance().bulletDamage, hero.attack);
    EXPECT_EQ(gun->bulletNum, hero.bulletNum);
    // The table holds milliseconds and the gun counts in seconds: 240 becomes 0.24.
    EXPECT_FLOAT_EQ(gun->bornNeedTime, hero.coolDown / 1000.0f);
    EXPECT_EQ(gun->attackType, kFlamethrower);
    // The kind is kept twice: the gun's own copy chooses the shot, while the one in Sys decides
    // whether a lightning hit starts a chain.
    EXPECT_EQ(Sys::Instance().attackType, kFlamethrower);
}

TEST_F(GunTest, TheIntervalIsStrict) {
    Gun* gun = MakeGun(0);
    gun->canAttack = true;
    gun->bornNeedTime = 0.2f;
    gun->countTime = 0.0f;
    // Doubling a float is exact, so two steps of 0.1f make precisely 0.2f. The test really stands
    // on the limit and not a rounding error beside it.
    gun->ButtletToBorn(0.1f);
    gun->ButtletToBorn(0.1f);  // exactly the interval: not yet
    EXPECT_TRUE(FlyingBullets().empty());
    EXPECT_FLOAT_EQ(gun->countTime, 0.2f);
    gun->ButtletToBorn(0.001f);
    EXPECT_EQ(FlyingBullets().size(), 1u);
    // The count starts again from zero; the time beyond the interval is not carried over to the
    // next shot.
    EXPECT_FLOAT_EQ(gun->countTime, 0.0f);
    // However long the frame, one shot per frame.
    gun->ButtletToBorn(5.0f);
    // Five seconds hold 25 intervals of 0.2 s, but only one bullet is added.
    EXPECT_EQ(FlyingBullets().size(), 2u);
}

// 14 frames last about 233 ms, short of 240, and 15 last 250, so the shot falls on the fifteenth.
// Because the surplus 10 ms is dropped, the gap stays at 15, and 90 frames give six shots.
TEST_F(GunTest, AtSixtyFramesASecondA240msGunFiresEveryFifteenthFrame) {
    Gun* gun = MakeGun(0);  // hero1: 240 ms
    gun->countTime = 0.0f;
    gun->canAttack = true;
    int shots = 0, lastShotFrame = 0;
    std::vector<int> gaps;
    for (int frame = 1; frame <= 90; ++frame) {
        Frames(1);
        // A shot resets the count to exactly zero, while a frame without one adds its time, so
        // zero marks a frame that fired.
        if (gun->countTime == 0.0f) {
            ++shots;
            // The first shot has no shot before it and therefore gives no gap.
            if (lastShotFrame) gaps.push_back(frame - lastShotFrame);
            lastShotFrame = frame;
        }
    }
    EXPECT_EQ(shots, 6);
    for (int gap : gaps) EXPECT_EQ(gap, 15);
}

TEST_F(GunTest, EachKindFiresItsOwnShotAndOthersNothing) {
    struct Case {
        int attackType;
        bool fightIsRun;
        std::string bullet;  // "" = nothing fired
    };
    // The machine gun and the flamethrower fire even when the fight is not running; the lightning
    // gun needs it running. Kinds 0 and 4 have no shot at all.
    const std::vector<Case> cases = {
        {0, true, ""},
        {kMachineGun, true, "bulletFather1"},
        {kMachineGun, false, "bulletFather1"},
        {kFlamethrower, false, "bulletHeroFire"},
        {kLightningGun, true, "bulletHerolighting"},
        {kLightningGun, false, ""},
        {4, true, ""},  // the table's other gunless number
    };
    Gun* gun = MakeGun(0);
    for (const Case& c : cases) {
        // Switches off the previous case's bullet so that it is not taken for a new one.
        for (Bullet* b : FlyingBullets()) b->gameObject->SetActive(false);
        gun->attackType = c.attackType;
        gun->bulletNum = 1;
        gun->canAttack = true;
        // Already past the 0.24 s interval, so the call below can fire with a frame time of zero.
        gun->countTime = 1.0f;
        Sys::Instance().fightIsRun = c.fightIsRun;
        gun->ButtletToBorn(0.0f);
        const auto flying = FlyingBullets();
        if (c.bullet.empty()) {
            EXPECT_TRUE(flying.empty()) << "kind " << game::AttackNumber(c.attackType);
            continue;
        }
        ASSERT_EQ(flying.size(), 1u) << "kind " << game::AttackNumber(c.attackType);
        EXPECT_EQ(flying[0]->recycleStr, c.bullet);
    }
}

TEST_F(GunTest, HitEffectsAreMadeAheadForAtMostOneShotAFrame) {
    // Intervals shorter than a frame all fire once a frame: the same effects are made ahead.
    Hero& hero = GameDate::Instance().heroManager.heroArray[0];
    std::vector<size_t> waiting;
    // Both are shorter than a frame of about 16.7 ms. If the number followed the interval alone, 1
    // ms would ask for sixteen times as many effects as 16 ms.
    for (int coolDown : {16, 1}) {
        // Emptied for each gun, so that the effects of the first are not counted for the second.
        Sys::Instance().recyclePool.clear();
        hero.coolDown = coolDown;
        MakeGun(0);
        waiting.push_back(Sys::Instance().recyclePool["enemyHurtEffect"].size());
    }
    // Makes sure effects were made at all; otherwise two empty pools would pass as equal.
    EXPECT_GT(waiting[0], 2u);
    EXPECT_EQ(waiting[1], waiting[0]);
}

TEST_F(GunTest, ABulletCarriesTheDamageInItsNameAndLeavesFromTheGun) {
    Gun* gun = MakeGun(3);  // two parallel bullets
    gun->transform->SetEulerAngles({0, 90, 0});
    // Set after MakeGun, because the gun's Start writes the hero's attack into the same field and
    // would overwrite it.
    Sys::Instance().bulletDamage = 120;
    gun->canAttack = true;
    gun->countTime = 1.0f;
    gun->ButtletToBorn(0.0f);
    ASSERT_EQ(FlyingBullets().size(), 1u);
    Bullet* bullet = FlyingBullets()[0];
    EXPECT_EQ(bullet->gameObject->name, "120");
    EXPECT_EQ(bullet->recycleStr, "bulletFather2");
    // Bullets hang under a shared parent and not under the gun, so turning the gun does not swing
    // the ones in flight.
    EXPECT_EQ(bullet->transform->parent(), GameParentManager::bulletParent.get());
    EXPECT_NEAR(glm::distance(bullet->transform->position(), glm::vec3(0, 1, 0)), 0.0f, 1e-4f);
    // A yaw of 90 degrees turns the aim from +z to +x.
    EXPECT_NEAR(bullet->transform->forward().x, 1.0f, 1e-4f);
    ASSERT_TRUE(gun->shooutEffect);
    EXPECT_TRUE(gun->shooutEffect->activeSelf());
    EXPECT_EQ(gun->shooutEffect->transform->parent(), GameParentManager::effectParent.get());
}

TEST_F(GunTest, MachineGunTemplatesHoldTheirBulletsSpreadAcrossTheAim) {
    std::set<int> counts;
    // Heroes and partners both use these templates, so every bullet count found in either table is
    // tried.
    for (const Hero& h : GameDate::Instance().heroManager.heroArray) counts.insert(h.bulletNum);
    for (const Partner& p : GameDate::Instance().partners.partnerArray) counts.insert(p.bulletNum);
    ASSERT_FALSE(counts.empty());
    for (int n : counts) {
        const Gun::Shot shot = Gun::ShotOf(kMachineGun, n);
        engine::GameObject* root = world->Instantiate(shot.bulletPath);
        ASSERT_TRUE(root) << shot.bulletPath;
        Bullet* bullet = root->GetComponent<Bullet>();
        ASSERT_TRUE(bullet);
        EXPECT_EQ(bullet->recycleStr, shot.bulletKey);
        const auto sons = Sons(root);
        ASSERT_EQ(static_cast<int>(sons.size()), n) << shot.bulletPath;
        // The bullet's own list has to match its children, or a sub-bullet would exist that the
        // bullet does not know about.
        EXPECT_EQ(bullet->bulletSons.size(), sons.size());
        float sum = 0;
        std::set<float> across;
        for (engine::GameObject* son : sons) {
            EXPECT_EQ(son->tag, "bulletSon");
            EXPECT_TRUE(son->GetComponent<BulletSon>());
            EXPECT_TRUE(son->GetComponent<engine::Collider>()->isTrigger);
            sum += son->transform->localPosition().x;
            // Rounded to hundredths, so that float noise cannot make two bullets in the same place
            // look like two positions.
            across.insert(std::round(son->transform->localPosition().x * 100) / 100);
        }
        EXPECT_NEAR(sum, 0.0f, 1e-4f) << "centred on the aim";
        EXPECT_EQ(static_cast<int>(across.size()), n) << "side by side, none on top of another";
    }
}

TEST_F(GunTest, FlameAndLightningShotsCarryTheirTags) {
    engine::GameObject* flame = world->Instantiate("little/bulletHeroFire");
    ASSERT_TRUE(flame);
    for (engine::GameObject* son : Sons(flame)) {
        EXPECT_EQ(son->tag, "firebullet");
        EXPECT_TRUE(son->GetComponent<BulletSon>());
    }
    engine::GameObject* bolt = world->Instantiate("little/bulletHerolighting");
    ASSERT_TRUE(bolt);
    // Without this, a template with no sub-bullets would pass, as the loop below would have
    // nothing to check.
    ASSERT_FALSE(Sons(bolt).empty());
    for (engine::GameObject* son : Sons(bolt)) {
        EXPECT_EQ(son->tag, "lightbullet");
        EXPECT_TRUE(son->GetComponent<LightingBulletSon>());
    }
    for (const char* path : {"little/喷火枪_主角", "effects/普通机关枪特效", "little/雷电枪"})
        EXPECT_TRUE(world->HasTemplate(path)) << path;
}

TEST_F(GunTest, ASubBulletHitsOnceAndComesBackWhenTheBulletIsReused) {
    TargetDummy* target = Target({0, 1, 4});
    Gun* gun = MakeGun(3);  // two bullets side by side, both in the target's way
    Sys::Instance().bulletDamage = 77;
    gun->canAttack = true;
    gun->countTime = 1.0f;
    gun->ButtletToBorn(0.0f);
    // Stops the gun after this one shot, so the hits counted below cannot come from a later
    // bullet.
    gun->canAttack = false;
    Bullet* bullet = FlyingBullets()[0];
    Frames(30);
    EXPECT_EQ(target->hits, (std::vector<int>{77, 77})) << "both sub-bullets, each once";
    for (engine::GameObject* son : Sons(bullet->gameObject)) EXPECT_FALSE(son->activeSelf());
    EXPECT_TRUE(bullet->gameObject->activeSelf()) << "the root flies on";

    Frames(60);  // past its flight time
    EXPECT_FALSE(bullet->gameObject->activeSelf());
    EXPECT_EQ(Sys::Instance().recyclePool["bulletFather2"].size(), 1u);

    // The pool hands a bullet back once two wait: fire twice more and look at the old one.
    for (int i = 0; i < 2; ++i) {
        gun->canAttack = true;
        gun->countTime = 1.0f;
        gun->ButtletToBorn(0.0f);
        Frames(70);
    }
    gun->canAttack = true;
    gun->countTime = 1.0f;
    gun->ButtletToBorn(0.0f);
    EXPECT_TRUE(bullet->gameObject->activeSelf()) << "the first bullet is out again";
    // A hit switches a sub-bullet off. If reuse did not switch it on again, the recycled bullet
    // would fly through its targets without hurting them.
    for (engine::GameObject* son : Sons(bullet->gameObject)) EXPECT_TRUE(son->activeSelf());
}

TEST_F(GunTest, ALightningHitStartsAChainOnlyForTheLightningGun) {
    Recorder recorder;
    FrameWork::cmessage_center::instance()->add_handle(&recorder);
    // The bolt is the same both times and only the hero's kind in Sys changes, so that alone
    // decides whether there is a chain.
    for (int heroKind : {kLightningGun, kMachineGun}) {
        recorder.got.clear();
        Sys::Instance().attackType = heroKind;
        TargetDummy* target = Target({0, 1, 5});
        engine::GameObject* bolt = world->Instantiate("little/bulletHerolighting");
        // This bolt does not come from the gun, so its damage has to be written into the name by
        // hand.
        bolt->name = "300";
        bolt->transform->SetPosition({0, 1, 0});
        Frames(30);
        EXPECT_EQ(target->hits, std::vector<int>{300});
        for (engine::GameObject* son : Sons(bolt)) EXPECT_FALSE(son->activeSelf());
        if (heroKind == kLightningGun) {
            ASSERT_EQ(recorder.got.size(), 1u);
            // The target's radius is 0.6 and the bolt meets its near side, hence the wide
            // tolerance around its centre.
            EXPECT_NEAR(recorder.got[0].m_pos.z, 5.0f, 1.0f) << "where it struck";
        } else {
            EXPECT_TRUE(recorder.got.empty()) << "a partner's bolt alone chains nothing";
        }
        // The next round puts its target in the same place; this one would get in the way of the
        // bolt.
        target->gameObject->SetActive(false);
    }
    FrameWork::cmessage_center::instance()->remove_handle(&recorder);
}

TEST_F(GunTest, TheFlamethrowerShowsItsFlameAndHidesItOnDefeat) {
    Gun* gun = MakeGun(12);
    FrameWork::cmessage_center::Post(FrameWork::msg::beingAttack);
    Frames(1);
    ASSERT_TRUE(gun->fireEffect);
    EXPECT_TRUE(gun->fireEffect->activeInHierarchy());
    EXPECT_EQ(gun->fireEffect->transform->parent(), gun->transform) << "the flame turns with the gun";
    Frames(30);
    EXPECT_FALSE(FlyingBullets().empty());

    FrameWork::cmessage_center::Post(FrameWork::msg::gameFailed);
    Frames(1);
    EXPECT_FALSE(gun->canAttack);
    EXPECT_FALSE(gun->fireEffect->activeSelf());
    // Clears the flames still in flight, so that any bullet found later must have been fired after
    // the defeat.
    for (Bullet* b : FlyingBullets()) b->gameObject->SetActive(false);
    // Twice the 30 frames that were enough for a shot above, so a gun still firing would show.
    Frames(60);
    EXPECT_TRUE(FlyingBullets().empty()) << "no shot after the defeat";
}

TEST_F(GunTest, ChangingTheKindSwitchesToTheTutorialsGun) {
    Gun* gun = MakeGun(0);  // a machine gun, not yet firing
    // Must be set before the message is posted, because the gun takes its new kind from Sys when
    // the message arrives.
    Sys::Instance().attackType = kFlamethrower;
    FrameWork::cmessage_center::Post(FrameWork::msg::gunChangeType);
    Frames(1);
    // The same message also starts the firing; the gun was not allowed to attack before it.
    EXPECT_TRUE(gun->canAttack);
    EXPECT_EQ(gun->attackType, kFlamethrower);
    ASSERT_TRUE(gun->fireEffect);
    EXPECT_TRUE(gun->fireEffect->activeSelf());
    EXPECT_EQ(gun->bulletNum, GameDate::Instance().heroManager.heroArray[0].bulletNum) << "the rest stays";

    Sys::Instance().attackType = kLightningGun;
    FrameWork::cmessage_center::Post(FrameWork::msg::gunChangeType);
    Frames(1);
    // The flame object is kept and merely switched off, so fireEffect can still be used after the
    // change.
    EXPECT_FALSE(gun->fireEffect->activeSelf());
    EXPECT_EQ(gun->attackType, kLightningGun);
}

}  // namespace
