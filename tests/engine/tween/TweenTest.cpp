// Tweens: landing on the target at the duration, completion, delays, death with the target,
// scaled and unscaled time.
#include <gtest/gtest.h>

#include <glm/gtc/epsilon.hpp>
#include <vector>

#include "engine/core/World.h"
#include "engine/tween/Tween.h"
#include "engine/ui/RectTransform.h"

using namespace engine;

namespace {

// Frame counts in these tests are durations times sixty: 30 ticks make half a second and 60 make
// one second. Another step here would put every checkpoint at the wrong time.
constexpr double kFrame = 1.0 / 60;

// Googletest builds a new fixture for each test, so each starts with its own world and the
// activeCount() checks see no tweens left over from another test.
class TweenTest : public ::testing::Test {
  protected:
    void Frames(int n) {
        for (int i = 0; i < n; ++i) world.Tick(kFrame);
    }
    World world;
};

struct EaseCase {
    Ease ease;
    float halfway;  // eased progress at half the duration
};

class TweenEaseTest : public TweenTest, public ::testing::WithParamInterface<EaseCase> {};

TEST_P(TweenEaseTest, LandsExactlyOnTargetAtItsDurationAndCompletesOnce) {
    // Fractions such as -4.3f have no exact binary form, so ending on from + (to - from) * 1 could
    // round away from the target. The exact comparisons below would catch that.
    const glm::vec3 from{1, 2, 3}, to{-4.3f, 7.1f, 0.2f};
    Transform* t = world.CreateGameObject("mover")->transform;
    t->SetPosition(from);
    int completions = 0;
    TweenHandle h = Tweens::Move(t, to, 1.0f, GetParam().ease).OnComplete([&] { ++completions; });

    Frames(30);
    // With OutCubic the x value is 1 + (-5.3 * 0.875) = -3.6375; with Linear it is -1.65.
    glm::vec3 expectedMid = from + (to - from) * GetParam().halfway;
    EXPECT_TRUE(glm::all(glm::epsilonEqual(t->position(), expectedMid, 1e-3f)));

    // After 59 ticks the tween is at 59/60 of its time. Even OutCubic, which is then only about
    // 0.000005 of the way short, still differs from the target in float.
    Frames(29);
    EXPECT_NE(t->position(), to) << "one frame early";
    EXPECT_EQ(completions, 0);
    EXPECT_TRUE(h.IsActive());

    // Sixty steps of 1/60 need not add up to exactly 1.0 in binary, yet the tween has to finish on
    // this very tick.
    Frames(1);
    EXPECT_EQ(t->position(), to) << "exactly the target, not within rounding of it";
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(h.IsActive());

    Frames(10);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(t->position(), to);
}

// Each value is the curve at 0.5, for example 1 - 0.5 cubed = 0.875 for OutCubic. Linear and
// InOutQuad share 0.5, so this check cannot tell those two apart.
INSTANTIATE_TEST_SUITE_P(Eases, TweenEaseTest,
                         ::testing::Values(EaseCase{Ease::Linear, 0.5f}, EaseCase{Ease::OutCubic, 0.875f},
                                           EaseCase{Ease::InQuad, 0.25f}, EaseCase{Ease::OutQuad, 0.75f},
                                           EaseCase{Ease::InOutQuad, 0.5f}));

TEST(EaseTest, CurvesStartAtZeroEndAtOneAndOutBackOvershoots) {
    for (Ease e : {Ease::Linear, Ease::InQuad, Ease::OutQuad, Ease::InOutQuad, Ease::InCubic, Ease::OutCubic,
                   Ease::InOutCubic, Ease::OutBack}) {
        EXPECT_FLOAT_EQ(EaseValue(e, 0), 0) << static_cast<int>(e);
        EXPECT_EQ(EaseValue(e, 1), 1.0f) << static_cast<int>(e);
        EXPECT_EQ(EaseValue(e, 2), 1.0f) << "progress is clamped";
    }
    EXPECT_GT(EaseValue(Ease::OutBack, 0.7f), 1.0f);
}

TEST_F(TweenTest, DestroyedTargetEndsTheTweenWithoutCompletion) {
    GameObject* go = world.CreateGameObject("icon");
    int completions = 0;
    TweenHandle h = Tweens::Move(go->transform, {10, 0, 0}, 1.0f).OnComplete([&] { ++completions; });
    // A Float tween has no object of its own to follow; SetLink ties its life to the icon.
    TweenHandle linked =
        Tweens::Float([](float) {}, 0, 1, 1.0f).SetLink(go).OnComplete([&] { ++completions; });
    Frames(30);
    world.Destroy(go);
    // Both tweens would have completed 30 ticks into this stretch, so a zero count means they were
    // dropped and not merely late.
    Frames(60);
    EXPECT_EQ(completions, 0);
    EXPECT_FALSE(h.IsActive());
    EXPECT_FALSE(linked.IsActive());
    EXPECT_EQ(world.GetSystem<TweenSystem>().activeCount(), 0);
    h.Kill(true);  // a dead handle is harmless
    EXPECT_EQ(completions, 0);
}

TEST_F(TweenTest, UnscaledTweenRunsWhilePausedAndScaledOneIsFrozen) {
    Transform* scaled = world.CreateGameObject("scaled")->transform;
    Transform* unscaled = world.CreateGameObject("unscaled")->transform;
    world.time().timeScale = 0;
    Tweens::Scale(scaled, 2.0f, 0.5f);
    Tweens::Scale(unscaled, 2.0f, 0.5f).SetUnscaled();
    Frames(30);
    EXPECT_EQ(scaled->localScale(), glm::vec3(1));
    EXPECT_EQ(unscaled->localScale(), glm::vec3(2));
}

TEST_F(TweenTest, DelayReadsTheStartWhenTheTweenBegins) {
    Transform* t = world.CreateGameObject("t")->transform;
    // Half a second of delay plus half a second of motion: the tween begins at tick 30 and ends at
    // tick 60.
    TweenHandle h = Tweens::LocalMove(t, {0, 10, 0}, 0.5f).SetDelay(0.5f);
    Frames(15);
    t->SetLocalPosition({0, 5, 0});  // moved during the delay: the tween starts from here
    Frames(15);
    EXPECT_EQ(t->localPosition(), glm::vec3(0, 5, 0));
    Frames(15);
    // Halfway from 5 to 10 is 7.5. A start read when the tween was created would give 5 here.
    EXPECT_NEAR(t->localPosition().y, 7.5f, 1e-3f);
    Frames(15);
    EXPECT_EQ(t->localPosition(), glm::vec3(0, 10, 0));
    EXPECT_FALSE(h.IsActive());
}

TEST_F(TweenTest, KillStopsWhereItIsOrCompletesOnRequest) {
    Transform* a = world.CreateGameObject("a")->transform;
    Transform* b = world.CreateGameObject("b")->transform;
    std::vector<char> done;
    TweenHandle ha = Tweens::Move(a, {4, 0, 0}, 1.0f).OnComplete([&] { done.push_back('a'); });
    TweenHandle hb = Tweens::Move(b, {4, 0, 0}, 1.0f).OnComplete([&] { done.push_back('b'); });
    Frames(30);
    ha.Kill();
    // Passing true moves the object to its target and runs the callback at once, without a tick;
    // the plain Kill above leaves its object at the halfway point and runs none.
    hb.Kill(true);
    EXPECT_NEAR(a->position().x, 2.0f, 1e-3f);
    EXPECT_EQ(b->position(), glm::vec3(4, 0, 0));
    EXPECT_EQ(done, std::vector<char>{'b'});
    hb.Kill(true);
    Frames(60);
    EXPECT_EQ(done, std::vector<char>{'b'}) << "completion runs once";
    EXPECT_NEAR(a->position().x, 2.0f, 1e-3f);
}

TEST_F(TweenTest, CompletionMayChainTheNextTweenOnTheSameObject) {
    // A burst icon springs out, then flies to its counter and is destroyed on arrival.
    GameObject* icon = world.CreateGameObject("icon");
    bool arrived = false;
    // The callback runs inside a tick, so the second tween is added, and later the icon destroyed,
    // while the tween system is at work.
    Tweens::Move(icon->transform, {1, 1, 0}, 0.25f, Ease::OutCubic).OnComplete([&] {
        Tweens::Move(icon->transform, {0, 9, 0}, 0.25f).OnComplete([&] {
            arrived = true;
            world.Destroy(icon);
        });
    });
    Frames(15);
    // The position is still exactly the first target: the chained tween takes no step in the tick
    // that starts it, but reaches its end 15 ticks later.
    EXPECT_EQ(icon->transform->position(), glm::vec3(1, 1, 0));
    Frames(14);
    EXPECT_FALSE(arrived);
    Frames(1);
    EXPECT_TRUE(arrived);
    EXPECT_EQ(world.GetSystem<TweenSystem>().activeCount(), 0);
}

TEST_F(TweenTest, TweensOfAnObjectCanBeKilledTogether) {
    Transform* t = world.CreateGameObject("t")->transform;
    Tweens::Move(t, {1, 0, 0}, 1.0f);
    Tweens::Scale(t, 3.0f, 1.0f);
    EXPECT_EQ(Tweens::Kill(t, true), 2);
    EXPECT_EQ(t->position(), glm::vec3(1, 0, 0));
    EXPECT_EQ(t->localScale(), glm::vec3(3));
}

TEST_F(TweenTest, AnchorMoveDrivesTheAnchoredPosition) {
    GameObject* panel = world.CreateGameObject<RectTransform>("panel");
    // The cast holds because the panel was created with RectTransform as its transform type.
    auto* rt = static_cast<RectTransform*>(panel->transform);
    rt->SetAnchoredPosition({0, 0});
    Tweens::AnchorMove(rt, {100, -50}, 0.5f);
    Frames(30);
    EXPECT_EQ(rt->anchoredPosition(), glm::vec2(100, -50));
}

}  // namespace
