// The pool's guards: an object waits in it at most once, under one key, a pooled object going
// with its old parent is never handed out, and a timed sequence of a pooled object ends when
// it goes back to the pool. Its queue keeps the order objects came back in and has room for
// all the objects made for it; effects made ahead for a battle add up over their sources.
#include <gtest/gtest.h>

#include "game/battle/enemies/AllEffect.h"
#include "game/battle/enemies/BattleEffects.h"
#include "game/core/GameParentManager.h"
#include "tests/game/GameFixture.h"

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
    engine::GameObject* Make(const std::string& path) { return world->Instantiate(path, nullptr); }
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

TEST_F(SysPool, APooledEffectsOldWaitNeverEndsOnItsNextUse) {
    // An effect puts itself away after needTime; one put away early and handed out again gets
    // its full time from its new start, not what was left of the old one.
    RegisterContent();
    engine::GameObject* effect = Make("little/bornEffect");
    engine::GameObject* other = Make("little/bornEffect");
    auto* self = effect->GetComponent<AllEffect>();
    ASSERT_TRUE(self);
    const int needFrames = static_cast<int>(self->needTime * 60);
    Frames(needFrames / 2);
    sys().Recycle(self->keepStr, effect);  // the battle put it away before its time
    sys().Recycle(self->keepStr, other);
    EXPECT_FALSE(effect->activeSelf());
    ASSERT_EQ(sys().Get(self->keepStr, "little/bornEffect", nullptr), effect);
    effect->SetActive(true);
    Frames(needFrames - 2);  // well past the end of the first wait
    EXPECT_TRUE(effect->activeSelf()) << "the first wait stopped when the effect was pooled";
    EXPECT_EQ(sys().PooledUnder(effect), nullptr);
    Frames(4);
    EXPECT_FALSE(effect->activeSelf()) << "the second wait puts it away on time";
    ASSERT_NE(sys().PooledUnder(effect), nullptr);
}

TEST_F(SysPool, ObjectsComeOutInTheOrderTheyCameBackThroughWrapAndGrowth) {
    std::vector<engine::GameObject*> made;
    for (int i = 0; i < 24; ++i) made.push_back(Make());
    std::vector<engine::GameObject*> expected;
    auto recycle = [&](int from, int to) {
        for (int i = from; i < to; ++i) {
            sys().Recycle("bullet", made[static_cast<size_t>(i)]);
            expected.push_back(made[static_cast<size_t>(i)]);
        }
    };
    auto take = [&](int n) {
        for (int i = 0; i < n; ++i) {
            ASSERT_EQ(sys().Get("bullet", "little/bullet", nullptr), expected.front());
            expected.erase(expected.begin());
        }
    };
    recycle(0, 6);
    take(4);         // the front has moved on
    recycle(6, 12);  // wraps round the first buffer
    take(3);
    recycle(12, 24);  // outgrows it while wrapped
    take(static_cast<int>(expected.size()) - 1);
    EXPECT_EQ(sys().recyclePool["bullet"].size(), 1u);
    EXPECT_EQ(sys().recyclePool["bullet"].front().get(), made.back());
}

TEST_F(SysPool, APoolHasRoomForEveryObjectMadeForIt) {
    // Three filled ahead, two more made when it ran dry: all five coming back at once (the
    // busiest moment of a battle) fit in what the pool has already. Taken by template path,
    // they wait under its last segment.
    constexpr FrameWork::TemplatePath kBullet{"little/bullet"};
    static_assert(kBullet.key() == "bullet" && FrameWork::TemplatePath{"enemy"}.key() == "enemy");
    for (int i = 0; i < 3; ++i) sys().Reload(kBullet, nullptr);
    std::vector<engine::GameObject*> out;
    for (int i = 0; i < 4; ++i) out.push_back(sys().Get(kBullet, nullptr));
    const PoolQueue& queue = sys().recyclePool["bullet"];
    EXPECT_EQ(queue.owned(), 5u);
    const size_t room = queue.capacity();
    EXPECT_GE(room, 5u);
    for (engine::GameObject* o : out) sys().Recycle(kBullet, o);
    EXPECT_EQ(queue.size(), 5u);
    EXPECT_EQ(queue.capacity(), room) << "coming back never widens the queue";
}

TEST_F(SysPool, EffectsMadeAheadAddUpOverTheirSources) {
    RegisterContent();
    GameParentManager::effectParent = world->CreateGameObject("EffectParent")->transform;
    const int one = battle::PrewarmEffect("bornEffect", "little/bornEffect", 10);
    EXPECT_GE(one, 10 * 3 / 2) << "a second and a half of showings at 10 a second";
    const int two = battle::PrewarmEffect("bornEffect", "little/bornEffect", 10);
    EXPECT_EQ(two, 2 * one - 2) << "a second source adds its own share; the pool's spare is kept once";
    EXPECT_EQ(sys().recyclePool["bornEffect"].capacity(), static_cast<size_t>(two));
    GameParentManager::effectParent.reset();
}

}  // namespace
