// Special groups and special enemies: their members are ordinary enemies, as many as the
// battle counts for them, given their hit points by the group.
#include <gtest/gtest.h>

#include "game/battle/enemies/EnemyMove.h"
#include "game/battle/enemies/FightManager.h"
#include "game/battle/enemies/SpecialEnemy.h"
#include "tests/game/BattleActorFixture.h"

// Checks that three sources agree on the size of a special group: its template, the kinds table
// and FightManager. It also follows what the group passes on to its members, from hit points to
// the first one's beColl flag, and what happens when one member is killed. Groups are created from
// their template paths, and the SpecialEnemy on the root reaches its members through enemyMoves.
class SpecialGroupTest : public BattleActorFixture {};

TEST_F(SpecialGroupTest, MembersMatchWhatTheBattleCountsForEachKind) {
    const auto& kinds = GameDate::Instance().kinds.specials.specialArray;
    ASSERT_FALSE(kinds.empty());
    for (const SpecialKind& kind : kinds) {
        std::vector<std::string> looks{kind.templatePath};
        // A kind can have a second look. Both need the same number of members, because
        // SpecialMembers is given the id alone and cannot tell which look was used.
        if (kind.otherFromRoll > 0) looks.push_back(kind.otherTemplatePath);
        for (const std::string& path : looks) {
            engine::GameObject* group = world->Instantiate(path);
            ASSERT_NE(group, nullptr) << path;
            auto* special = group->GetComponent<SpecialEnemy>();
            ASSERT_NE(special, nullptr) << path;
            EXPECT_EQ(static_cast<int>(special->enemyMoves.size()), FightManager::SpecialMembers(kind.id))
                << path;
            // Counting the hierarchy as well catches a member that was built into the template but
            // left out of enemyMoves.
            EXPECT_EQ(static_cast<int>(group->GetComponentsInChildren<EnemyMove>(true).size()), kind.members)
                << path << ": every member is counted";
        }
    }
}

TEST_F(SpecialGroupTest, GivesEveryMemberItsHitPointsAndCanStillTheFirstOne) {
    engine::GameObject* group = world->Instantiate("little/enemy101");
    auto* special = group->GetComponent<SpecialEnemy>();
    // Integer division: 187 / 9 is 20, with the remainder dropped.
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
    // Ten damage against five hit points kills the member in one hit.
    Hit(member->transform->position() + glm::vec3(0, 1, 0), 10);
    EXPECT_EQ(Sys::Instance().deadEnemyNum, before + 1);
    EXPECT_FALSE(member->gameObject->activeSelf());
    // Filed under the group's name, a single member could be handed out where a whole group is
    // wanted.
    EXPECT_TRUE(Sys::Instance().recyclePool["enemy104"].empty());
    EXPECT_EQ(Sys::Instance().recyclePool[member->enemyName].size(), 1u);
}
