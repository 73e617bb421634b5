// The battle tutorial: the turning rule, the steps that start nothing, a step that ends with
// the zombie spawned last, the restart on a lost fight, and the grenade that saves the step
// before the scene closes.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/GameObject.h"
#include "engine/math/Mathf.h"
#include "game/battle/player/FightTeacher.h"
#include "game/core/SceneNames.h"
#include "game/core/Sys.h"
#include "tests/game/MenuFixture.h"

namespace {

// Yaw 0 aims along +z, 90 along +x; the turning prompt wants the gunner within 30 degrees of
// its zombie, either way round and across 0.
TEST(FightTeacherTurn, TheGunnerFacesAZombieWithinThirtyDegrees) {
    struct Case {
        float yaw;
        glm::vec3 zombie;
        bool faces;
    } cases[] = {
        {0, {0, 0, 8}, true},    {29, {0, 0, 8}, true},   {31, {0, 0, 8}, false},  {-29, {0, 0, 8}, true},
        {335, {0, 0, 8}, true},  {270, {-8, 0, 0}, true}, {-90, {-8, 0, 0}, true}, {180, {0, 0, -8}, true},
        {200, {0, 0, -8}, true}, {180, {0, 0, 8}, false}, {90, {-8, 0, 0}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FightTeacher::FacesToward(c.yaw, c.zombie), c.faces)
            << c.yaw << " toward " << c.zombie.x << "," << c.zombie.z;
}

class FightTeacherTest : public MenuFixture {
  protected:
    void OpenTutorial(int step) {
        date().newHandTeacherNum = step;
        GameDate::Instance().SaveInfor();
        RegisterContent();
        world->LoadScene(FrameWork::scene::teacher.copy());
        Frames(2);
        teacher = world->FindObjectOfType<FightTeacher>();
        ASSERT_NE(teacher, nullptr);
    }
    int StoredStep() const {
        auto stored = Date::FromJson(store->GetString(KeepString::keepStr));
        return stored.value ? stored.value->newHandTeacherNum : -1;
    }
    int ActiveEnemies() const {
        int n = 0;
        world->ForEachInHierarchy(
            [&](engine::GameObject* g) { n += g->tag == "enemy" && g->activeInHierarchy(); });
        return n;
    }
    void Seconds(double s) { Frames(static_cast<int>(s * 60)); }

    FightTeacher* teacher = nullptr;
};

TEST_F(FightTeacherTest, StepsOutsideTheBattleTutorialStartNothing) {
    for (int step : {6, 0}) {
        SCOPED_TRACE(step);
        OpenTutorial(step);
        Seconds(6);
        EXPECT_EQ(ActiveEnemies(), 0);
        EXPECT_FALSE(ActiveNamed("newTeacherPanels0"));
        EXPECT_FALSE(ActiveNamed("handBoomButton"));
        EXPECT_EQ(StoredStep(), step);
        EXPECT_EQ(ActiveScene(), FrameWork::scene::teacher.name);
    }
}

TEST_F(FightTeacherTest, ATurningStepWaitsForTheTurnThenForItsZombie) {
    OpenTutorial(1);
    ASSERT_TRUE(teacher->player);
    ASSERT_TRUE(teacher->enemyTarget);
    EXPECT_TRUE(ActiveNamed("newTeacherPanels0"));
    EXPECT_EQ(teacher->moveAnim->GetInteger("move"), 1);
    // The zombie falls before the gunner has turned: the prompt stays and the step goes on.
    teacher->enemyTarget->SetActive(false);
    Seconds(0.5);
    EXPECT_TRUE(ActiveNamed("newTeacherPanels0"));
    EXPECT_EQ(StoredStep(), 1);
    // Turning away from the zombie (70 degrees and more) does not do; turning to it does.
    const float start = teacher->playNowRotate.y;
    teacher->player->SetRotation(engine::Mathf::Euler(0, start - 90, 0));
    Seconds(0.3);
    EXPECT_TRUE(ActiveNamed("newTeacherPanels0"));
    EXPECT_EQ(StoredStep(), 1);
    teacher->player->SetRotation(engine::Mathf::Euler(0, 10, 0));
    Seconds(0.3);
    EXPECT_EQ(StoredStep(), 2);
    EXPECT_EQ(teacher->moveAnim->GetInteger("move"), 2);
    ASSERT_TRUE(teacher->enemyTarget);
    EXPECT_NEAR(teacher->enemyTarget->transform->position().x, -8, 0.5);
}

TEST_F(FightTeacherTest, AZombieReachingTheGunnerRestartsTheSameStep) {
    OpenTutorial(2);
    // Nobody turns: the zombie from the left walks in and the loading scene opens.
    ASSERT_GT(FramesUntil([&] { return ActiveScene() == "beginLoading"; }, 60 * 10), 0);
    EXPECT_EQ(Sys::Instance().sceneName, FrameWork::scene::teacher.name);
    EXPECT_EQ(StoredStep(), 2);
    EXPECT_FALSE(Sys::Instance().fightIsRun);
    ASSERT_GT(FramesUntil([&] { return ActiveScene() == FrameWork::scene::teacher.name; }, 60 * 5), 0);
    Frames(2);
    auto* again = world->FindObjectOfType<FightTeacher>();
    ASSERT_NE(again, nullptr);
    ASSERT_TRUE(again->enemyTarget);
    EXPECT_NEAR(again->enemyTarget->transform->position().x, -8, 0.5) << "step 2 again";
}

// The third step played again opens with the gunner as built, aiming at where its zombie comes
// from: it is turned to the second step's side, so the prompt asks for the turn it teaches.
TEST_F(FightTeacherTest, AStepPlayedAgainStillAsksForTheTurn) {
    OpenTutorial(3);
    EXPECT_FALSE(
        FightTeacher::FacesToward(engine::Mathf::ToEuler(teacher->player->rotation()).y, {0, 0, -8}));
    EXPECT_TRUE(FightTeacher::FacesToward(engine::Mathf::ToEuler(teacher->player->rotation()).y, {-8, 0, 0}));
    Seconds(0.5);
    EXPECT_TRUE(ActiveNamed("newTeacherPanels0"));
    teacher->player->SetRotation(engine::Mathf::Euler(0, 180, 0));
    Seconds(0.3);
    EXPECT_FALSE(ActiveNamed("newTeacherPanels0"));
}

TEST_F(FightTeacherTest, TheFlameStepEndsWithTheZombieSpawnedLast) {
    OpenTutorial(4);
    EXPECT_EQ(Sys::Instance().attackType, game::AttackNumber(game::GunnerAttack::Flamethrower));
    EXPECT_TRUE(ActiveNamed("newTeacherPanels2"));
    Sys::Instance().fightIsRun = false;  // the zombies stand still while the waves come out
    Seconds(14.2);
    ASSERT_TRUE(teacher->enemyTarget);
    EXPECT_EQ(StoredStep(), 4);
    const int others = ActiveEnemies() - 1;
    ASSERT_GT(others, 0);
    teacher->enemyTarget->SetActive(false);
    Seconds(0.3);
    EXPECT_EQ(StoredStep(), 5);
}

TEST_F(FightTeacherTest, TheGrenadeSavesTheNextStepAtOnceAndLeavesForTheMainMenu) {
    OpenTutorial(5);
    EXPECT_TRUE(ActiveNamed("enemy102"));
    EXPECT_FALSE(ActiveNamed("handBoomButton"));
    Seconds(4.2);
    EXPECT_FALSE(Sys::Instance().fightIsRun);
    ASSERT_TRUE(ActiveNamed("handBoomButton"));
    EXPECT_TRUE(ActiveNamed("newTeacherPanels1"));
    Tap("handBoomButton");
    EXPECT_EQ(StoredStep(), 6) << "saved before the closing sequence";
    EXPECT_FALSE(ActiveNamed("handBoomButton"));
    Seconds(2);
    EXPECT_EQ(ActiveEnemies(), 0);
    EXPECT_EQ(Sys::Instance().sceneName, "beingUI");
    EXPECT_EQ(StoredStep(), 6);
}

}  // namespace
