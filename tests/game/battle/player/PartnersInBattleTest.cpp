// Partners in battle (ownership by the stored level, target choice, the five attack kinds,
// the boss's stun) and the thrown grenade's arc and blast.
#include <gtest/gtest.h>

#include <map>

#include "content/battle/BattleSceneParts.h"
#include "game/battle/player/FriendControl.h"
#include "game/battle/player/HandBoomControl.h"
#include "game/core/MessageNames.h"
#include "tests/game/BattleActorFixture.h"

namespace {

// Partners of the shipped table by id: 0 gun, 1 grenade, 2 fire shot, 3 flamethrower, 4 lightning.
const char* LevelKey(int id) {
    // Indexed by friendId, which must be 0 to 5; the strings are the store keys under which a
    // partner's level is kept.
    static const char* keys[] = {"Rex", "Bruno", "Ember", "Magma Mech", "Volt", "Whiskers"};
    return keys[id];
}

// A grenade with a model and a blast volume, as the template holds them.
engine::GameObject* Grenade(engine::World& w, engine::Transform* parent) {
    engine::GameObject* g = w.CreateGameObject("handboom", parent);
    auto* control = g->AddComponent<HandBoomControl>();
    engine::GameObject* model = w.CreateGameObject("model", g->transform);
    engine::GameObject* volume = w.CreateGameObject("blast", g->transform);
    volume->tag = "bulletSon";
    volume->AddComponent<engine::SphereCollider>()->isTrigger = true;
    control->handBoomModel = model;
    control->boomVolume = volume;
    return g;
}

}  // namespace

// Puts a partner and a dummy enemy in a battle world and watches what the partner fires. The
// constructor registers plain templates under the shot paths, and made counts the instances by
// path. A test stores a level with Own, builds the partner and lets time run; the level has to be
// stored first, because it decides in the partner's first frame whether the partner stays active
// and with which stats.
class PartnersInBattleTest : public BattleActorFixture {
  protected:
    PartnersInBattleTest() {
        // Shots as plain objects, counted by template; the grenade is a real thrower.
        for (const char* key :
             {"bulletFather1", "bulletFire", "bulletHeroFire", "bulletHerolighting", "雷电枪"}) {
            // The path is captured by value because the factory runs after this loop pass has
            // ended; key may be copied as a pointer since it names a string literal.
            const std::string path = std::string("little/") + key;
            world->RegisterTemplate(path, [this, path, key](engine::World& w, engine::Transform* parent) {
                ++made[path];
                return w.CreateGameObject(key, parent);
            });
        }
        world->RegisterTemplate(HandBoomControl::kTemplatePath,
                                [this](engine::World& w, engine::Transform* parent) {
                                    ++made[HandBoomControl::kTemplatePath];
                                    return Grenade(w, parent);
                                });
    }

    // friendId, the sight collider and the barrel are set before the first frame, when the partner
    // looks up its level and gives the sight its radius.
    FriendControl* Partner(int friendId, glm::vec3 at = {2, 0, 0}) {
        engine::GameObject* g = world->CreateGameObject("friend" + std::to_string(friendId));
        g->transform->SetPosition(at);
        g->AddComponent<engine::Rigidbody>()->isKinematic = true;
        auto* sight = g->AddComponent<engine::SphereCollider>();
        sight->isTrigger = true;
        engine::GameObject* barrel = world->CreateGameObject("gun", g->transform);
        barrel->transform->SetLocalPosition({0, 1, 0.5f});
        auto* partner = g->AddComponent<FriendControl>();
        partner->friendId = friendId;
        partner->sphereCollider = sight;
        partner->gun.emplace_back(barrel->transform);
        return partner;
    }
    void Own(int friendId, int level) { store->SetInt(LevelKey(friendId), level); }
    // The word class is needed here: the member function Partner hides the type of the same name
    // inside this fixture.
    const class Partner& Row(int id, int level) {
        return GameDate::Instance().partners.PartnerReturn(id, level);
    }

    std::map<std::string, int> made;
};

TEST_F(PartnersInBattleTest, OnlyAPartnerWithAStoredLevelTakesItsPlace) {
    struct Case {
        int stored;  // -1: no key at all
        bool active;
    } cases[] = {{-1, false}, {0, false}, {3, true}};
    for (const auto& c : cases) {
        // Wipes the previous case's level, so -1 really means no key; a stored 0 must have the
        // same result.
        store->DeleteAll();
        if (c.stored >= 0) Own(0, c.stored);
        FriendControl* partner = Partner(0);
        Frames(1);
        EXPECT_EQ(partner->gameObject->activeSelf(), c.active) << c.stored;
        world->Destroy(partner->gameObject);
        Frames(1);
    }
}

TEST_F(PartnersInBattleTest, TakesItsStatsFromItsLevelRow) {
    Own(5, 40);
    FriendControl* partner = Partner(5);
    Frames(1);
    const class Partner& row = Row(5, 40);
    // The table holds milliseconds and the partner seconds: a coolDown of 500 would become 0.5.
    EXPECT_FLOAT_EQ(partner->bornNeedTime, row.coolDown / 1000.0f);
    EXPECT_EQ(partner->damge, row.attack);
    EXPECT_EQ(partner->bulletNum, row.bulletNum);
    EXPECT_EQ(partner->attackType, row.attackType);
    EXPECT_FLOAT_EQ(partner->collideRadius, static_cast<float>(row.range));
    EXPECT_FLOAT_EQ(partner->sphereCollider->radius, static_cast<float>(row.range));
}

TEST_F(PartnersInBattleTest, FiresByItsKindWithItsOwnOrTheGunnersDamage) {
    Sys::Instance().bulletDamage = 77;
    struct Case {
        int friendId;
        const char* shot;
        bool gunnersDamage;
    } cases[] = {
        {0, "little/bulletFather1", false},     {2, "little/bulletFire", false},
        {1, "little/handboom", false},          {3, "little/bulletHeroFire", true},
        {4, "little/bulletHerolighting", true},
    };
    for (const auto& c : cases) {
        made.clear();
        Own(c.friendId, 10);
        FriendControl* partner = Partner(c.friendId);
        engine::GameObject* enemy = Dummy({2, 0, 4});
        Seconds(3.5);
        EXPECT_GT(made[c.shot], 0) << c.shot;
        ASSERT_TRUE(partner->Buttlet) << c.shot;
        const int damage = c.gunnersDamage ? 77 : Row(c.friendId, 10).attack;
        // A shot carries its damage as its object name. Kinds 3 and 4 take the gunner's value, so
        // their shots are named 77, while the others show the attack of their own level row.
        EXPECT_EQ(partner->Buttlet->name, std::to_string(damage)) << c.shot;
        EXPECT_EQ(partner->enemyTarget.get(), enemy->transform) << c.shot;
        if (c.friendId == 4) EXPECT_GT(made["little/雷电枪"], 0);
        // Both objects go before the next case; a surviving enemy could be picked by the next
        // partner as its target.
        world->Destroy(partner->gameObject);
        world->Destroy(enemy);
        Frames(1);
    }
}

TEST_F(PartnersInBattleTest, SightTurnsTowardTheTargetAndDropsItWhenItGoes) {
    Own(0, 10);
    FriendControl* partner = Partner(0, {0, 0, 0});
    Frames(1);
    EXPECT_FALSE(partner->canAttack);
    engine::GameObject* enemy = Dummy({5, 0, 0});
    Seconds(1.5);
    EXPECT_TRUE(partner->canAttack);
    // A dot product above 0.95 means the facing is within about 18 degrees of the enemy.
    EXPECT_GT(glm::dot(partner->transform->forward(), glm::vec3(1, 0, 0)), 0.95f);
    // A target leaving the sight but staying alive stays the target.
    enemy->transform->SetPosition({30, 0, 0});
    Seconds(0.2);
    EXPECT_EQ(partner->enemyTarget.get(), enemy->transform);
    enemy->transform->SetPosition({5, 0, 0});
    Seconds(0.2);
    // Deactivating the enemy makes the partner drop it, unlike moving it away. The choice of the
    // next target is checked after 0.2 s, the slower turn after another 1.5 s.
    enemy->SetActive(false);
    engine::GameObject* next = Dummy({0, 0, -5}, "next");
    Seconds(0.2);
    EXPECT_EQ(partner->enemyTarget.get(), next->transform);
    Seconds(1.5);
    EXPECT_GT(glm::dot(partner->transform->forward(), glm::vec3(0, 0, -1)), 0.95f)
        << "it turns to the new aim";
}

TEST_F(PartnersInBattleTest, BossShakeStunsForFiveSecondsThenItAttacksAgain) {
    Own(0, 10);
    FriendControl* partner = Partner(0);
    Dummy({2, 0, 4});
    Seconds(1);
    ASSERT_TRUE(partner->canAttack);
    FrameWork::cmessage_center::Post(FrameWork::msg::friendShake);
    // The stun starts between 1.3 and 1.5 s after the message. Lasting 5 s, it ends between 6.3
    // and 6.5 s, which the checks at 6.2 and 6.5 s bracket.
    Seconds(1.3);
    EXPECT_FALSE(partner->stunned());
    Seconds(0.2);
    EXPECT_TRUE(partner->stunned());
    EXPECT_FALSE(partner->canAttack);
    made.clear();
    Seconds(4.7);
    EXPECT_TRUE(partner->stunned());
    EXPECT_EQ(made["little/bulletFather1"], 0);
    Seconds(0.3);
    EXPECT_FALSE(partner->stunned());
    EXPECT_TRUE(partner->canAttack);
}

TEST_F(PartnersInBattleTest, StopsAtTheEndOfTheBattle) {
    Own(0, 10);
    FriendControl* partner = Partner(0);
    Dummy({2, 0, 4});
    Seconds(1);
    FrameWork::cmessage_center::Post(FrameWork::msg::heroGameOverAnim);
    Frames(2);
    EXPECT_FALSE(partner->canAttack);
    Sys::Instance().fightIsRun = false;
    // The count is cleared after the message and the flag, so shots fired during the battle do not
    // spoil the check.
    made.clear();
    Seconds(2);
    EXPECT_EQ(made["little/bulletFather1"], 0);
}

TEST_F(PartnersInBattleTest, TheArenaHasASlotPerPartnerAroundTheGunnerAndOwnedOnesStay) {
    Own(1, 2);
    Own(4, 1);
    engine::GameObject* arena = world->CreateGameObject("arena");
    content::battle::BattleSceneParts parts;
    parts.world = arena->transform;
    content::battle::BuildPartnerSide(*world, parts);
    Frames(1);
    // Slots without a level have been switched off by now, so true is needed to find all six and
    // not just the two owned.
    auto slots = arena->GetComponentsInChildren<FriendControl>(true);
    ASSERT_EQ(slots.size(), 6u);
    for (FriendControl* slot : slots) {
        const bool owned = slot->friendId == 1 || slot->friendId == 4;
        EXPECT_EQ(slot->gameObject->activeSelf(), owned) << slot->friendId;
        EXPECT_FALSE(slot->gun.empty());
        const float fromGunner = glm::length(slot->transform->position());
        EXPECT_GT(fromGunner, 1.5f);
        EXPECT_LT(fromGunner, 4.0f);
    }
}

// Built on the base fixture directly, so the template at kTemplatePath is the one that fixture
// provides and not the counting one above.
class GrenadeTest : public BattleActorFixture {};

TEST_F(GrenadeTest, DefaultThrowPeaksFiveUpAtOneSecondAndLandsAtTwo) {
    engine::GameObject* g = world->Instantiate(HandBoomControl::kTemplatePath);
    ASSERT_NE(g, nullptr);
    auto* grenade = g->GetComponent<HandBoomControl>();
    grenade->BeginJump({10, 0, 0});
    Seconds(1);
    // Halfway through the two-second flight the grenade has covered 5 of its 10 units sideways and
    // is at the top of its arc.
    EXPECT_NEAR(g->transform->position().x, 5.0f, 0.05f);
    EXPECT_NEAR(g->transform->position().y, 5.0f, 0.05f);
    EXPECT_TRUE(grenade->jumpInit);
    // The total is now 2.02 s, just past landing: the model is hidden and the blast volume takes
    // over.
    Seconds(1.02);
    EXPECT_FALSE(grenade->jumpInit);
    EXPECT_FALSE(grenade->handBoomModel->activeSelf());
    EXPECT_TRUE(grenade->boomVolume->activeSelf());
    Seconds(1);
    EXPECT_FALSE(g->activeSelf());
    // A spent grenade is switched off and kept in the pool under its name, not destroyed.
    EXPECT_EQ(Sys::Instance().recyclePool["handboom"].size(), 1u);
}

TEST_F(GrenadeTest, AnEndCloserThanThirtyCentimetresExplodesAtOnce) {
    engine::GameObject* g = Grenade(*world, nullptr);
    g->transform->SetPosition({1, 0, 1});
    auto* grenade = g->GetComponent<HandBoomControl>();
    // The offset is (0.2, 0.1), about 0.22 long and under the 0.3 limit, so no flight begins and
    // the position stays exactly as set.
    grenade->BeginJump({1.2f, 0, 1.1f});
    Frames(1);
    EXPECT_FALSE(grenade->jumpInit);
    EXPECT_EQ(g->transform->position(), glm::vec3(1, 0, 1));
    EXPECT_TRUE(grenade->boomVolume->activeSelf());
}
