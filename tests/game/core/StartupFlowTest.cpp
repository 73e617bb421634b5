// Start-up: logo scene, loading scene and the scene after them, with their timing gates;
// singletons, battle parents and tasks.
#include <gtest/gtest.h>

#include "engine/core/Time.h"
#include "game/core/GameParentManager.h"
#include "game/core/RoutineRunner.h"
#include "game/core/Task.h"
#include "game/core/cmessage_center.h"
#include "game/data/KeepString.h"
#include "tests/game/GameFixture.h"

using FrameWork::cmessage_center;

namespace {

class StartupFlowTest : public GameFixture {
  protected:
    StartupFlowTest() { RegisterContent(); }
    // Frames until the active scene is `name`; the frame count, or -1.
    int FramesUntilScene(const std::string& name) {
        return FramesUntil([&] { return ActiveScene() == name; });
    }
    void Boot() {
        world->LoadScene(0);
        Frames(1);  // the logo scene is built at the end of this frame
        ASSERT_EQ(ActiveScene(), "beginLogo");
    }
};

TEST_F(StartupFlowTest, AFreshInstallGoesThroughTheLoadingSceneIntoTheTutorial) {
    Boot();
    const int logoFrames = FramesUntilScene("beginLoading");
    ASSERT_GT(logoFrames, 0);
    EXPECT_GT(logoFrames, 60) << "the logo shows for more than a second";
    const int loadingFrames = FramesUntilScene("teacher");
    ASSERT_GT(loadingFrames, 0);
    EXPECT_GE(loadingFrames, 120) << "the loading screen shows for two seconds at the least";
    EXPECT_EQ(GameDate::Instance().date.newHandTeacherNum, 1);
    std::vector<std::string> gameKeys;
    for (const std::string& key : store->Keys())
        if (!KeepString::IsTelemetryKey(key)) gameKeys.push_back(key);  // reports not yet sent
    EXPECT_EQ(gameKeys, std::vector<std::string>{KeepString::keepStr}) << "no per-screen keys";
    EXPECT_FALSE(GameDate::Instance().heroManager.heroArray.empty()) << "the tutorial reloaded the tables";
    EXPECT_TRUE(GameDate::loadError().empty()) << GameDate::loadError();
}

TEST_F(StartupFlowTest, TheNextSceneFollowsTheTutorialStep) {
    struct Case {
        int step;
        const char* scene;
    };
    // Each case starts from an empty scene, so the screen the last case ended on cannot react
    // to the record being rewritten under it.
    world->RegisterScene("blank", 99, [](engine::World&) {});
    for (const Case& c :
         std::vector<Case>{{0, "beingUI"}, {1, "teacher"}, {5, "teacher"}, {6, "beingUI"}, {7, "beingUI"}}) {
        world->LoadScene("blank");
        Frames(1);
        GameDate::ResetInstance();
        Sys::ResetInstance();
        Date record;
        record.newHandTeacherNum = c.step;
        store->SetString(KeepString::keepStr, record.ToJson());
        world->LoadScene(0);
        Frames(1);
        ASSERT_EQ(ActiveScene(), "beginLogo");
        ASSERT_GT(FramesUntilScene("beginLoading"), 0);
        ASSERT_GT(FramesUntilScene(c.scene), 0) << "step " << c.step;
    }
}

TEST_F(StartupFlowTest, TheLogoWaitsASecondEvenWhenLoadingIsInstant) {
    Boot();
    // Progress is full after three frames; only the smoothing and the clock hold the logo.
    Frames(60);
    EXPECT_EQ(ActiveScene(), "beginLogo");
}

TEST_F(StartupFlowTest, TheLoadingSceneOpensTheSceneNamedWhenItStarts) {
    store->SetString(KeepString::keepStr, Date{}.ToJson());
    Sys::Instance().sceneName = "beingUI";
    world->LoadScene(1);
    Frames(2);  // built, then started
    ASSERT_EQ(ActiveScene(), "beginLoading");
    Sys::Instance().sceneName = "teacher";  // too late: the load has begun
    const int frames = FramesUntilScene("beingUI");
    EXPECT_GE(frames, 119);
    EXPECT_LE(frames, 122);
}

TEST_F(StartupFlowTest, SingletonsAndTheBattleParentsSurviveSceneChanges) {
    Boot();
    cmessage_center* bus = cmessage_center::instance();
    ASSERT_GT(FramesUntilScene("teacher"), 0);
    Frames(2);  // the scene's Manager has started
    EXPECT_EQ(cmessage_center::instance(), bus);
    ASSERT_TRUE(GameParentManager::enemyParent);
    ASSERT_TRUE(GameParentManager::effectParent);
    ASSERT_TRUE(GameParentManager::bulletParent);
    EXPECT_EQ(GameParentManager::enemyParent->parent()->gameObject->name, "Allparent");
    GameParentManager::Init(FrameWork::Manager::parent->transform);
    int sets = 0;
    world->ForEachInHierarchy([&](engine::GameObject* g) { sets += g->name == "Allparent"; });
    EXPECT_EQ(sets, 1) << "a second Init creates nothing";

    world->CreateGameObject("enemy", GameParentManager::enemyParent.get());
    world->CreateGameObject("bullet", GameParentManager::bulletParent.get());
    GameParentManager::DestroyChildren();
    Frames(1);
    EXPECT_EQ(GameParentManager::enemyParent->childCount(), 0);
    EXPECT_EQ(GameParentManager::bulletParent->childCount(), 0);
}

TEST_F(StartupFlowTest, ASingletonAlreadyInTheSceneIsUsed) {
    engine::GameObject* placed = world->CreateGameObject("placedRunner");
    auto* runner = placed->AddComponent<FrameWork::RoutineRunner>();
    EXPECT_EQ(FrameWork::RoutineRunner::instance(), runner);
    EXPECT_FALSE(FrameWork::Manager::parent) << "nothing was created";
}

TEST_F(StartupFlowTest, NoSingletonOnceTheApplicationQuits) {
    FrameWork::Manager::ApplicationQuit();
    EXPECT_EQ(cmessage_center::instance(), nullptr);
}

// Tasks: Utils::Delay callbacks after scaled seconds; stopping and pausing.
TEST_F(StartupFlowTest, ADelayTaskFinishesAfterItsGameTime) {
    struct Case {
        float delay;
        double timeScale;
        int framesBefore;  // not finished after these
        int framesAfter;   // finished after these
    };
    for (const Case& c : std::vector<Case>{{0.5f, 1, 30, 32}, {0.5f, 0.5, 60, 62}, {0, 1, 0, 2}}) {
        engine::Time::SetTimeScale(c.timeScale);
        int finished = 0;
        bool manual = true;
        {
            FrameWork::Task task(FrameWork::Utils::Delay(c.delay), true);
            task.Finished().AddListener([&](bool m) {
                ++finished;
                manual = m;
            });
        }  // the task keeps running without its handle
        Frames(c.framesBefore);
        EXPECT_EQ(finished, 0) << c.delay << " at scale " << c.timeScale;
        Frames(c.framesAfter - c.framesBefore);
        EXPECT_EQ(finished, 1) << c.delay << " at scale " << c.timeScale;
        EXPECT_FALSE(manual);
    }
    engine::Time::SetTimeScale(1);
}

TEST_F(StartupFlowTest, AStoppedTaskFinishesManuallyAndAPausedOneWaits) {
    int finished = 0;
    bool manual = false;
    FrameWork::Task stopped(FrameWork::Utils::Delay(1), true);
    stopped.Finished().AddListener([&](bool m) {
        ++finished;
        manual = m;
    });
    stopped.Stop();
    Frames(90);
    EXPECT_EQ(finished, 1);
    EXPECT_TRUE(manual);

    int pausedFinished = 0;
    FrameWork::Task paused(FrameWork::Utils::Delay(0.1f), true);
    paused.Finished().AddListener([&](bool) { ++pausedFinished; });
    Frames(3);  // waiting
    paused.Pause();
    Frames(30);  // the wait is over, but a paused task does not finish
    EXPECT_EQ(pausedFinished, 0);
    EXPECT_TRUE(paused.Paused());
    paused.Unpause();
    Frames(2);
    EXPECT_EQ(pausedFinished, 1);
}

TEST_F(StartupFlowTest, TasksStopWithoutFinishingWhenTheSceneChanges) {
    Boot();
    int finished = 0;
    FrameWork::Task task(FrameWork::Utils::Delay(10), true);
    task.Finished().AddListener([&](bool) { ++finished; });
    ASSERT_GT(FramesUntilScene("beginLoading"), 0);
    Frames(700);
    EXPECT_EQ(finished, 0);
}

}  // namespace
