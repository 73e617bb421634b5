// Special groups and special enemies: their members are ordinary enemies, as many as the
// battle counts for them, given their hit points by the group.
#include <gtest/gtest.h>

#include "game/battle/enemies/EnemyMove.h"
#include "game/battle/enemies/SpecialEnemy.h"
#include "tests/game/BattleActorFixture.h"

class SpecialGroupTest : public BattleActorFixture {};

TEST_F(SpecialGroupTest, MembersMatchWhatTheBattleCountsForEachKind) {
    struct Case {
        const char* path;
        size_t members;
    } cases[] = {{"little/enemy101", 9},
                 {"little/enemy102", 14},
                 {"little/enemy103", 1},
                 {"little/enemy103_2", 1},
                 {"little/enemy104", 1}};
    for (const auto& c : cases) {
        engine::GameObject* group = world->Instantiate(c.path);
        ASSERT_NE(group, nullptr) << c.path;
        auto* special = group->GetComponent<SpecialEnemy>();
        ASSERT_NE(special, nullptr) << c.path;
        EXPECT_EQ(special->enemyMoves.size(), c.members) << c.path;
        EXPECT_EQ(group->GetComponentsInChildren<EnemyMove>(true).size(), c.members) << c.path;
    }
}

TEST_F(SpecialGroupTest, GivesEveryMemberItsHitPointsAndCanStillTheFirstOne) {
    engine::GameObject* group = world->Instantiate("little/enemy101");
    auto* special = group->GetComponent<SpecialEnemy>();
    special->EnemyGive(187 / 9);
    special->StopBeColl();
    for (size_t i = 0; i < special->enemyMoves.size(); ++i) {
        EXPECT_EQ(special->enemyMoves[i]->HP, 20);
        EXPECT_EQ(special->enemyMoves[i]->beColl, i != 0);
    }
}

TEST_F(SpecialGroupTest, AKilledMemberGoesBackUnderItsOwnNameNotTheGroups) {
    engine::GameObject* group = world->Instantiate("little/enemy104");
    auto* special = group->GetComponent<SpecialEnemy>();
    special->EnemyGive(5);
    Seconds(1.2);
    EnemyMove* member = special->enemyMoves.front().get();
    ASSERT_TRUE(member->beginMove);
    const int before = Sys::Instance().deadEnemyNum;
    Hit(member->transform->position() + glm::vec3(0, 1, 0), 10);
    EXPECT_EQ(Sys::Instance().deadEnemyNum, before + 1);
    EXPECT_FALSE(member->gameObject->activeSelf());
    EXPECT_TRUE(Sys::Instance().recyclePool["enemy104"].empty());
    EXPECT_EQ(Sys::Instance().recyclePool[member->enemyName].size(), 1u);
}
