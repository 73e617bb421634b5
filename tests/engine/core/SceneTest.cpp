// Scene switching between frames, asynchronous loads held before activation, and objects
// that survive scene changes.
#include <gtest/gtest.h>

#include "engine/core/World.h"

using namespace engine;

namespace {

// Checks when a requested scene becomes the active one. The fixture registers two scenes by name
// and index and ticks once after LoadScene, because the switch waits for the end of a frame; each
// test then starts in "first".
class SceneTest : public ::testing::Test {
  protected:
    void SetUp() override {
        world.RegisterScene("first", 0, [](World& w) { w.CreateGameObject("inFirst"); });
        world.RegisterScene("second", 1, [](World& w) { w.CreateGameObject("inSecond"); });
        world.LoadScene(0);
        world.Tick(1.0 / 60);
    }
    World world;
};

TEST_F(SceneTest, LoadSceneSwitchesAtTheEndOfTheFrame) {
    EXPECT_EQ(world.activeScene()->name, "first");
    GameObject* keep = world.CreateGameObject("keep");
    world.DontDestroyOnLoad(keep);
    // A handle, since a plain pointer would dangle once the switch destroys the old scene's
    // objects.
    Ref<GameObject> old(GameObject::Find("inFirst"));
    world.LoadScene("second");
    EXPECT_EQ(world.activeScene()->name, "first");
    world.Tick(1.0 / 60);
    EXPECT_EQ(world.activeScene()->name, "second");
    EXPECT_EQ(world.activeScene()->buildIndex, 1);
    EXPECT_FALSE(old);
    EXPECT_NE(GameObject::Find("inSecond"), nullptr);
    EXPECT_EQ(GameObject::Find("keep"), keep);
    EXPECT_TRUE(keep->scene()->persistent());
}

TEST_F(SceneTest, AsyncLoadHeldUntilActivationIsAllowed) {
    auto op = world.LoadSceneAsync("second");
    op->allowSceneActivation = false;
    for (int i = 0; i < 30; ++i) world.Tick(1.0 / 60);
    // The load itself is through; progress rests at 0.9 until activation is allowed, and the next
    // tick then finishes it.
    EXPECT_FLOAT_EQ(op->progress, 0.9f);
    EXPECT_FALSE(op->isDone);
    EXPECT_EQ(world.activeScene()->name, "first");
    op->allowSceneActivation = true;
    world.Tick(1.0 / 60);
    EXPECT_TRUE(op->isDone);
    EXPECT_FLOAT_EQ(op->progress, 1.0f);
    EXPECT_EQ(world.activeScene()->name, "second");
}

TEST_F(SceneTest, UnknownScenesAreRefused) {
    world.LoadScene("nowhere");
    world.Tick(1.0 / 60);
    EXPECT_EQ(world.activeScene()->name, "first");
    // An unknown name still returns an operation, already finished, so the caller has something to
    // read.
    EXPECT_TRUE(world.LoadSceneAsync("nowhere")->isDone);
}

}  // namespace
