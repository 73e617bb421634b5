// Bosses and summoned spiders: set-up from the enemy table, skill thresholds, casting and its
// immunity, the summon ring, contact with the gunner and death.
#include <gtest/gtest.h>

#include <cmath>

#include "content/kit/ModelLibrary.h"
#include "engine/anim/Animator.h"
#include "engine/math/Random.h"
#include "game/battle/enemies/KingMissile.h"
#include "game/battle/enemies/SpecialEnemyTwo.h"
#include "game/core/MessageNames.h"
#include "game/data/AttackKinds.h"
#include "tests/game/BattleActorFixture.h"

namespace {

// Takes bosses through their life in a running battle world: a test fills the enemy table, builds
// a boss, waits out its entrance, hits it, then reads its fields, the messages counted by the
// listener and the shared totals in Sys. The table has to be filled before the boss is built,
// because its speed, skill and thresholds are worked out from it at set-up. The hit point
// arithmetic is checked on its own through static functions, with no world needed.
Enemy Row(int id, int skillId, std::vector<int> triggerSkill, int speed = 1,
          std::vector<int> skillPara = {}) {
    Enemy e;
    e.id = id;
    e.skillId = skillId;
    e.triggerSkill = std::move(triggerSkill);
    e.moveSpeed = speed;
    e.skillPara = std::move(skillPara);
    return e;
}

}  // namespace

// A skill's table value is the percentage of hit points lost, while the threshold is what remains.
// The fraction is cut off, not rounded: 40 percent lost of 7148 leaves 4288.8, so 4288. Rounding
// instead would change that case and the 299 one.
TEST(BossThresholds, WorkedOutInSinglePrecisionAndTruncated) {
    struct Case {
        int percentLost, hp, expected;
    } cases[] = {
        {30, 1000, 700},  // 0.7f x 1000 is 700 exactly
        {70, 1000, 299},  // 0.3f x 1000 comes out just below 300
        {0, 1000, 1000},  // nothing lost: the first hit casts
        {50, 1000, 500}, {100, 1000, 0}, {40, 7148, 4288},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SpecialEnemyTwo::ThresholdOf(c.percentLost, c.hp), c.expected)
            << c.percentLost << "% of " << c.hp;
    // The second argument is a percentage of the boss's hit points: 4 percent of 1130 is 45.2, cut
    // to 45.
    EXPECT_EQ(SpecialEnemyTwo::SpiderHpOf(5000, 10), 500);
    EXPECT_EQ(SpecialEnemyTwo::SpiderHpOf(1130, 4), 45);
}

// Assembles the boss component by component instead of from its template, so the test decides its
// place, hit points and starting speed.
class BossTest : public BattleActorFixture {
  protected:
    // A boss of the given kind at `at`, set up by the releaser with `hp`.
    SpecialEnemyTwo* Boss(int id, int hp, glm::vec3 at = {0, 0, 10}) {
        engine::GameObject* g = world->CreateGameObject("enemy" + std::to_string(id));
        g->tag = "enemy";
        g->transform->SetPosition(at);
        // Turns it toward the origin, the point from which WalksAtItsSpeedTowardTheGunner measures
        // its distance.
        g->transform->LookAt(glm::vec3(0.0f));
        auto* anim = g->AddComponent<engine::Animator>();
        anim->controller = content::kit::ControllerFor(content::kit::ModelKind::Boss);
        g->AddComponent<engine::Rigidbody>()->mass = 50;
        auto* volume = g->AddComponent<engine::SphereCollider>();
        volume->isTrigger = true;
        volume->radius = 1.0f;
        auto* boss = g->AddComponent<SpecialEnemyTwo>();
        boss->enemyAnim = anim;
        // Stands for the template's speed. It differs from every moveSpeed in these tests' tables,
        // so a test can tell whether a row replaced it.
        boss->enemySpeed = 0.5f;
        // Has to follow the speed above: set-up may replace enemySpeed with the row's moveSpeed,
        // and a later assignment would undo that.
        boss->EnemyInforGive(id, hp);
        return boss;
    }
    // Past the 1.5 s entrance, walking.
    SpecialEnemyTwo* WalkingBoss(int id, int hp) {
        SpecialEnemyTwo* boss = Boss(id, hp);
        Seconds(1.6);
        EXPECT_TRUE(boss->beginMove);
        return boss;
    }
    // Aims at where the boss is now, since it moves while walking. The hit has been handled when
    // this returns, so tests read HP and triggerNum straight after it.
    void Shoot(SpecialEnemyTwo* boss, int damage) { Hit(boss->transform->position(), damage); }
    // Hands out the live table, not a copy, so assigning to it replaces the rows that set-up
    // reads.
    std::vector<Enemy>& Table() { return GameDate::Instance().enemys.enemyArray; }
};

// Three rows share the id. The first has skillId 0 and is passed over, the second is taken, and
// the third is ignored although it has a skill too. A wrong pick would show as speed 7 or 9
// instead of 3.
TEST_F(BossTest, SetUpFromTheFirstSkilledRowOfItsId) {
    Table() = {Row(1002, 0, {10, 20}, 7), Row(1002, 2, {30, 70}, 3), Row(1002, 1, {50, 50}, 9)};
    SpecialEnemyTwo* boss = Boss(1002, 1000);
    EXPECT_EQ(boss->HP, 1000);
    EXPECT_EQ(boss->totalHp, 1000);
    EXPECT_EQ(boss->triggerHps[0], 700);
    EXPECT_EQ(boss->triggerHps[1], 299);
    EXPECT_EQ(boss->enemySpeed, 3.0f);
    EXPECT_EQ(boss->skillId, 2);
}

TEST_F(BossTest, WithoutASkilledRowKeepsItsTemplateSpeedAndNeverCasts) {
    Table() = {Row(1001, 0, {30, 70}, 7)};
    SpecialEnemyTwo* boss = WalkingBoss(1001, 1000);
    EXPECT_EQ(boss->enemySpeed, 0.5f);
    EXPECT_EQ(boss->skillId, 0);
    EXPECT_EQ(boss->triggerHps[0], 0);
    // Leaves 10 of 1000, far below the 700 and 299 that the row's percentages would give. With the
    // thresholds left at 0, a boss that is still alive cannot reach them.
    Shoot(boss, 990);
    EXPECT_EQ(boss->HP, 10);
    EXPECT_EQ(boss->triggerNum, 0);
    EXPECT_TRUE(boss->beginMove);
}

TEST_F(BossTest, BulletsDoNothingDuringTheEntrance) {
    SpecialEnemyTwo* boss = Boss(1001, 1000);
    // Half a second at sixty frames a second, well inside the entrance.
    Frames(30);
    Shoot(boss, 100);
    EXPECT_EQ(boss->HP, 1000);
    EXPECT_FALSE(boss->beginMove);
}

// The threshold equals full health, yet the boss walks until it is hit: the check belongs to the
// hit, not to set-up. One point of damage leaves 999, below 1000, and starts the cast.
TEST_F(BossTest, NothingLostThresholdCastsAtTheFirstHit) {
    Table() = {Row(1002, 2, {0, 50})};
    SpecialEnemyTwo* boss = WalkingBoss(1002, 1000);
    EXPECT_EQ(boss->triggerHps[0], 1000);
    Shoot(boss, 1);
    EXPECT_EQ(boss->triggerNum, 1);
    EXPECT_FALSE(boss->beginMove);
    EXPECT_TRUE(boss->casting());
    Seconds(0.1);
    // During the cast the tag is no longer "enemy", so code that picks targets by that tag passes
    // the boss over. It must come back after the cast, as checked below.
    EXPECT_EQ(boss->gameObject->tag, "null");
    Seconds(1.1);
    EXPECT_EQ(listener.Count("screenGreen"), 1);
    EXPECT_TRUE(boss->beginMove);
    EXPECT_EQ(boss->gameObject->tag, "enemy");
}

// One hit starts at most one use, however many thresholds it crosses. The second use waits for
// another hit: 500 falls to 499, still below 800. The first cast has to end in between, because
// bullets do nothing during it.
TEST_F(BossTest, AHitAcrossBothThresholdsStartsOneUseTheNextHitTheOther) {
    Table() = {Row(1002, 2, {10, 20})};
    SpecialEnemyTwo* boss = WalkingBoss(1002, 1000);
    Shoot(boss, 500);  // from 1000 to 500: below 900 and 800
    EXPECT_EQ(boss->triggerNum, 1);
    Seconds(1.3);
    EXPECT_EQ(listener.Count("screenGreen"), 1);
    ASSERT_TRUE(boss->beginMove);
    Shoot(boss, 1);
    EXPECT_EQ(boss->triggerNum, 2);
    Seconds(1.3);
    EXPECT_EQ(listener.Count("screenGreen"), 2);
    Shoot(boss, 1);  // two uses at most
    Seconds(1.3);
    EXPECT_EQ(boss->triggerNum, 2);
    EXPECT_EQ(listener.Count("screenGreen"), 2);
}

TEST_F(BossTest, BulletsPassWhileCastingButAGrenadeBlastKills) {
    Table() = {Row(1003, 3, {0, 50})};
    SpecialEnemyTwo* boss = WalkingBoss(1003, 1000);
    Shoot(boss, 10);
    ASSERT_TRUE(boss->casting());
    Shoot(boss, 500);
    EXPECT_EQ(boss->HP, 990);
    // The Ref turns false once the object is destroyed, so it can still be asked after the blast,
    // when the plain boss pointer must not be used.
    engine::Ref<engine::GameObject> object = boss->gameObject;
    const int deadBefore = Sys::Instance().deadEnemyNum;
    FrameWork::cmessage_center::Post(FrameWork::msg::enemyAllDead);
    FrameWork::cmessage_center::Post(FrameWork::msg::enemyAllDead);  // a second blast finds it dead already
    Frames(2);
    EXPECT_FALSE(object);
    // Two blasts have to count as one death, or the tally would run ahead of the enemies really
    // killed.
    EXPECT_EQ(Sys::Instance().deadEnemyNum, deadBefore + 1);
    EXPECT_EQ(listener.Count("enemyDead"), 1);
    EXPECT_EQ(listener.Count("friendShake"), 0);  // it died before its skill went off
}

TEST_F(BossTest, GreatApeShakesTheArenaAndStaysLongerInItsCast) {
    Table() = {Row(1003, 3, {0, 50})};
    SpecialEnemyTwo* boss = WalkingBoss(1003, 1000);
    Shoot(boss, 1);
    Seconds(1.2);
    EXPECT_EQ(listener.Count("friendShake"), 1);
    // Already shaken but still standing at 1.2 s, when the boss with skill 2 is walking again. It
    // moves on by 2.7 s after the hit.
    EXPECT_FALSE(boss->beginMove);
    Seconds(1.5);
    EXPECT_TRUE(boss->beginMove);
}

TEST_F(BossTest, SummonPlacesARingOfSpidersFromTheSeventhRowAndRaisesTheTotal) {
    // The count and strength always come from the seventh row, whoever casts.
    Table() = {Row(101, 0, {}),
               Row(102, 0, {}),
               Row(103, 0, {}),
               Row(104, 0, {}),
               Row(1002, 0, {}),
               Row(1003, 0, {}),
               Row(1001, 1, {0, 50}, 1, {4, 10}),
               Row(1004, 0, {}, 3)};
    // A bare spider with just a body and the enemy component. It must be registered before the
    // cast, which creates the spiders from it.
    world->RegisterTemplate("little/littleSpider", [](engine::World& w, engine::Transform* parent) {
        engine::GameObject* g = w.CreateGameObject("littleSpider", parent);
        g->AddComponent<engine::Rigidbody>();
        g->AddComponent<SpecialEnemyTwo>();
        return g;
    });
    // A fixed seed makes any random choice repeat from run to run.
    engine::Random::InitState(7);
    SpecialEnemyTwo* boss = WalkingBoss(1001, 5000);
    Shoot(boss, 1);
    // Read after the hit, when the cast has stopped the boss, so it still marks the middle of the
    // ring once the spiders are out.
    const glm::vec3 center = boss->transform->position();
    Seconds(1.2);
    std::vector<SpecialEnemyTwo*> spiders;
    for (auto* e : world->FindObjectsOfType<SpecialEnemyTwo>())
        if (e != boss) spiders.push_back(e);
    ASSERT_EQ(spiders.size(), 4u);
    for (SpecialEnemyTwo* s : spiders) {
        EXPECT_EQ(s->id, SpecialEnemyTwo::kLittleSpiderId);
        // The 10 in skillPara is a percentage of the boss's full 5000. Its current 4999 would give
        // 499.9, cut to 499.
        EXPECT_EQ(s->HP, 500);
        EXPECT_EQ(s->totalHp, 500);
        EXPECT_NEAR(glm::length(s->transform->position() - center), 3.0f, 0.05f);
    }
    const FrameWork::s_message* added = listener.Last("totalEnemyAdd");
    ASSERT_NE(added, nullptr);
    // The message carries the number of spiders in m_site, by which the battle's total has to
    // grow.
    EXPECT_EQ(added->m_site, 4);
}

TEST_F(BossTest, TouchingTheGunnerLosesTheFightAndStopsIt) {
    SpecialEnemyTwo* boss = WalkingBoss(1001, 1000);
    // Contact with something tagged "Player" ends the fight instead of costing the boss hit
    // points, hence the unchanged HP below.
    Hit(boss->transform->position(), 0, "Player");
    EXPECT_FALSE(boss->beginMove);
    EXPECT_EQ(listener.Count("gameFailed"), 1);
    EXPECT_EQ(boss->HP, 1000);
}

TEST_F(BossTest, StopsForGoodOnceTheFightEnds) {
    SpecialEnemyTwo* boss = WalkingBoss(1001, 1000);
    const glm::vec3 before = boss->transform->position();
    Sys::Instance().fightIsRun = false;
    Seconds(1);
    EXPECT_FALSE(boss->beginMove);
    EXPECT_LT(glm::length(boss->transform->position() - before), 0.05f);
}

TEST_F(BossTest, WalksAtItsSpeedTowardTheGunner) {
    Table() = {Row(1002, 2, {30, 70}, 2)};
    SpecialEnemyTwo* boss = WalkingBoss(1002, 1000);
    // Measured after the entrance, so that only walking counts: at speed 2, one second brings the
    // boss two units nearer.
    const float before = glm::length(boss->transform->position());
    Seconds(1);
    EXPECT_NEAR(before - glm::length(boss->transform->position()), 2.0f, 0.1f);
}

TEST_F(BossTest, KilledByBulletsItCountsOnceAndIsDestroyed) {
    SpecialEnemyTwo* boss = WalkingBoss(1001, 100);
    engine::Ref<engine::GameObject> object = boss->gameObject;
    // More damage than it has hit points: going below zero is still one death.
    Shoot(boss, 150);
    EXPECT_FALSE(object);
    EXPECT_EQ(Sys::Instance().deadEnemyNum, 1);
    Frames(1);
    EXPECT_EQ(listener.Count("enemyDead"), 1);
}

TEST_F(BossTest, LightningNearbyHurtsEvenWhileCasting) {
    Table() = {Row(1002, 2, {0, 50})};
    Sys::Instance().bulletDamage = 40;
    Sys::Instance().attackType = game::AttackNumber(game::GunnerAttack::LightningGun);
    SpecialEnemyTwo* boss = WalkingBoss(1002, 1000);
    Shoot(boss, 1);
    ASSERT_TRUE(boss->casting());
    const glm::vec3 at = boss->transform->position();
    // The limit is strict: a strike exactly 6 units away misses and one at 5.9 hits. The damage
    // comes from Sys's bulletDamage, not from the message, so HP goes 1000, 999, 959.
    for (float distance : {6.0f, 5.9f}) {
        FrameWork::s_message strike(FrameWork::msg::lighting);
        strike.m_pos = at + glm::vec3(distance, 0, 0);
        FrameWork::cmessage_center::instance()->add_message(std::move(strike));
    }
    Seconds(0.6);
    EXPECT_EQ(boss->HP, 999 - 40);  // only the strike within six units
}

TEST_F(BossTest, GreatApesLaunchersFireTheirVolleysOnTheShake) {
    engine::GameObject* ape = world->Instantiate("little/enemy1003");
    ASSERT_NE(ape, nullptr);
    Frames(2);
    // The true asks for inactive children as well. The launchers start inactive and would
    // otherwise not be found.
    auto missiles = ape->GetComponentsInChildren<KingMissile>(true);
    ASSERT_EQ(missiles.size(), 4u);
    for (KingMissile* m : missiles) EXPECT_FALSE(m->gameObject->activeInHierarchy());
    // Posted directly, so the volley is tested without a boss having to cast first.
    FrameWork::cmessage_center::Post(FrameWork::msg::friendShake);
    Seconds(0.9);
    for (KingMissile* m : missiles) {
        EXPECT_TRUE(m->gameObject->activeInHierarchy());
        EXPECT_GT(m->transform->localPosition().y, 1.0f);  // on its way up
    }
}
