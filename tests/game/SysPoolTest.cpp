// The pool's guards: an object waits in it at most once, under one key, and a pooled object
// going with its old parent is never handed out.
#include <gtest/gtest.h>

#include "GameFixture.h"

namespace {

class SysPool : public GameFixture {
  protected:
    SysPool() {
        world->RegisterTemplate("little/bullet", [](engine::World& w, engine::Transform* parent) {
            return w.CreateGameObject("bullet", parent);
        });
    }
    Sys& sys() { return Sys::Instance(); }
    engine::GameObject* Make(engine::Transform* parent = nullptr) {
        return world->Instantiate("little/bullet", parent);
    }
};

TEST_F(SysPool, ASecondRecycleOfOneObjectIsRefused) {
    engine::GameObject* a = Make();
    engine::GameObject* b = Make();
    engine::GameObject* c = Make();
    sys().Recycle("bullet", a);
    sys().Recycle("bullet", a);  // two enemies hit by the same bullet in one step
    sys().Recycle("bullet", b);
    sys().Recycle("bullet", c);
    ASSERT_EQ(sys().recyclePool["bullet"].size(), 3u);
    engine::GameObject* first = sys().Get("bullet", "little/bullet", nullptr);
    engine::GameObject* second = sys().Get("bullet", "little/bullet", nullptr);
    EXPECT_EQ(first, a);
    EXPECT_EQ(second, b) << "one object is never handed out twice";
    // Out of the pool again, it may come back.
    sys().Recycle("bullet", a);
    EXPECT_EQ(sys().recyclePool["bullet"].size(), 2u);
    ASSERT_NE(sys().PooledUnder(a), nullptr);
    EXPECT_EQ(*sys().PooledUnder(a), "bullet");
}

TEST_F(SysPool, AnObjectWaitsUnderOneKeyOnly) {
    engine::GameObject* a = Make();
    sys().Recycle("bullet", a);
    sys().Recycle("enemy", a);
    EXPECT_EQ(sys().recyclePool["bullet"].size(), 1u);
    EXPECT_TRUE(sys().recyclePool["enemy"].empty());
    EXPECT_EQ(*sys().PooledUnder(a), "bullet");
}

TEST_F(SysPool, ObjectsGoingWithTheirOldParentAreNotHandedOut) {
    engine::GameObject* oldParent = world->CreateGameObject("EnemyParent");
    engine::Transform* newParent = world->CreateGameObject("bulletParent")->transform;
    for (int i = 0; i < 3; ++i) sys().Recycle("bullet", Make(oldParent->transform));
    world->Destroy(oldParent);  // leaving the battle empties the battle parents
    // In the same frame the pooled objects still exist, marked for destruction.
    engine::GameObject* got = sys().Get("bullet", "little/bullet", newParent);
    ASSERT_NE(got, nullptr);
    EXPECT_FALSE(got->destroying());
    EXPECT_TRUE(got->activeSelf()) << "a fresh copy";
    EXPECT_EQ(got->transform->parent(), newParent);
    engine::GameObject* dying = sys().recyclePool["bullet"].front().get();
    ASSERT_NE(dying, nullptr);
    sys().Recycle("other", dying);
    EXPECT_TRUE(sys().recyclePool["other"].empty()) << "an object being destroyed is not pooled";
    Frames(1);
    engine::Ref<engine::GameObject> kept(got);
    EXPECT_TRUE(kept);
    got = sys().Get("bullet", "little/bullet", newParent);
    ASSERT_NE(got, nullptr);
    EXPECT_TRUE(got->activeSelf()) << "the dead entry is dropped for a fresh copy";
    // After PoolClear nothing is remembered as waiting.
    engine::GameObject* again = Make();
    sys().Recycle("bullet", again);
    sys().PoolClear();
    EXPECT_EQ(sys().PooledUnder(again), nullptr);
    sys().Recycle("bullet", again);
    EXPECT_EQ(sys().recyclePool["bullet"].size(), 1u);
}

}  // namespace
