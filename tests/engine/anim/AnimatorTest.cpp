// The animator's state machine: transitions on triggers, bools and integers, trigger
// consumption, exit times, transitions that cannot fire, Play, speed and the reset on
// re-enable.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/World.h"

using namespace engine;
using Mode = AnimatorConditionMode;

namespace {

constexpr double kFrame = 1.0 / 60;

// An enemy-like machine: idle <-> run on a bool, attack on a trigger (back to idle when it
// ends), death from any state on a trigger or when hp drops below 1.
std::shared_ptr<AnimatorController> EnemyController() {
    auto c = std::make_shared<AnimatorController>();
    // The state added first, idle, is the one a fresh animator is expected to be in.
    c->AddState("idle", 1.0f)
        .AddState("run", 0.5f)
        .AddState("attack", 0.5f, false)
        .AddState("die", 1.0f, false);
    // hp starts at 3, above the death threshold of 1, so the machine does not die until a test
    // lowers it.
    c->AddBool("run").AddInt("hp", 3).AddTrigger("attack").AddTrigger("die");
    // Order matters. This must stay the first transition because the cross-fade test changes
    // transitions[0], and being ahead of idle to attack it wins when both could fire.
    c->AddTransition("idle", "run").When(Mode::If, "run");
    c->AddTransition("run", "idle").When(Mode::IfNot, "run");
    c->AddTransition("idle", "attack").When(Mode::If, "attack");
    // Exit time is a fraction of the state's length: 1.0 of a 0.5 s attack is 30 frames. With no
    // condition added, time alone ends the attack.
    c->AddTransition("attack", "idle").ExitTime(1.0f);
    c->AddAnyStateTransition("die").When(Mode::If, "die");
    // Kept apart from the trigger version because conditions on one transition must all hold,
    // while here either one is enough. Less is strict: hp 1 survives and hp 0 dies.
    c->AddAnyStateTransition("die").When(Mode::Less, "hp", 1);
    return c;
}

class AnimatorTest : public ::testing::Test {
  protected:
    // Each test gets a new controller, so transitions or parameters added in one cannot leak into
    // another. The controller is assigned after the component already exists.
    AnimatorTest() {
        animator = world.CreateGameObject("enemy")->AddComponent<Animator>();
        animator->controller = EnemyController();
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) world.Tick(kFrame);
    }
    World world;
    Animator* animator = nullptr;
};

TEST_F(AnimatorTest, StartsInTheDefaultStateWithDefaultParameters) {
    // No frame has run yet, so the default state and parameters must be readable before the first
    // tick.
    EXPECT_EQ(animator->currentState(), "idle");
    EXPECT_EQ(animator->GetInteger("hp"), 3);
    EXPECT_FALSE(animator->GetBool("run"));
}

// A change to make on an idle machine and the state expected one frame later; what labels the row
// in a failure.
struct TransitionCase {
    const char* what;
    std::function<void(Animator&)> act;
    const char* expected;
};

TEST_F(AnimatorTest, ParametersDriveTransitions) {
    const TransitionCase cases[] = {
        {"bool on", [](Animator& a) { a.SetBool("run", true); }, "run"},
        {"trigger", [](Animator& a) { a.SetTrigger("attack"); }, "attack"},
        {"int below threshold", [](Animator& a) { a.SetInteger("hp", 0); }, "die"},
        {"int at threshold", [](Animator& a) { a.SetInteger("hp", 1); }, "idle"},
        {"any-state trigger", [](Animator& a) { a.SetTrigger("die"); }, "die"},
        {"reset trigger",
         [](Animator& a) {
             a.SetTrigger("attack");
             a.ResetTrigger("attack");
         },
         "idle"},
        {"unknown parameter", [](Animator& a) { a.SetBool("fly", true); }, "idle"},
        {"wrong type", [](Animator& a) { a.SetInteger("run", 1); }, "idle"},
    };
    for (const TransitionCase& c : cases) {
        // One animator serves all the rows, so each starts by undoing the last. Play is needed
        // because die has no transition out, and the triggers are cleared because an unused one
        // stays set.
        animator->Play("idle");
        animator->SetBool("run", false);
        animator->SetInteger("hp", 3);
        animator->ResetTrigger("attack");
        animator->ResetTrigger("die");
        c.act(*animator);
        Frames(1);
        EXPECT_EQ(animator->currentState(), c.expected) << c.what;
    }
}

TEST_F(AnimatorTest, FiringATransitionConsumesItsTrigger) {
    animator->SetTrigger("attack");
    Frames(1);
    ASSERT_EQ(animator->currentState(), "attack");
    EXPECT_FALSE(animator->GetTrigger("attack"));
    // The attack was entered at time 0 on the previous tick, so these 30 frames cover its 0.5 s
    // exactly.
    Frames(30);  // the attack ends and returns to idle; the used trigger must not fire again
    EXPECT_EQ(animator->currentState(), "idle");
    // Extra frames in idle, where a trigger left set would start a second attack.
    Frames(5);
    EXPECT_EQ(animator->currentState(), "idle");
}

TEST_F(AnimatorTest, UnusedTriggerWaitsForATransitionThatTestsIt) {
    animator->SetBool("run", true);
    Frames(1);
    animator->SetTrigger("attack");  // run has no attack transition
    Frames(3);
    EXPECT_EQ(animator->currentState(), "run");
    EXPECT_TRUE(animator->GetTrigger("attack"));
    animator->SetBool("run", false);
    // One transition is taken per frame: this tick goes from run to idle, and the waiting trigger
    // starts the attack on the next.
    Frames(1);
    EXPECT_EQ(animator->currentState(), "idle");
    Frames(1);
    EXPECT_EQ(animator->currentState(), "attack");
}

TEST_F(AnimatorTest, ExitTimeWaitsForTheEndOfTheState) {
    animator->Play("attack");
    Frames(29);
    EXPECT_EQ(animator->currentState(), "attack");
    // 29 frames of 1/60 s over a 0.5 s state give 29/30, just short of the exit time.
    EXPECT_NEAR(animator->normalizedTime(), 29.0 / 30, 1e-4);
    Frames(1);
    EXPECT_EQ(animator->currentState(), "idle");
}

TEST_F(AnimatorTest, AnyStateTransitionDoesNotRestartItsOwnTarget) {
    animator->SetInteger("hp", 0);
    // The first frame enters die at time 0 and the other 29 advance it, 29/60 of its one-second
    // length. A restart on each frame would leave the time at 0.
    Frames(30);
    EXPECT_EQ(animator->currentState(), "die");
    EXPECT_NEAR(animator->normalizedTime(), 29.0 / 60, 1e-4) << "die keeps running while hp stays below 1";
}

TEST_F(AnimatorTest, PlayJumpsToAStateAndTime) {
    // The third argument is the starting point as a fraction of the state, so run begins halfway
    // through.
    animator->Play("run", -1, 0.5f);
    EXPECT_EQ(animator->currentState(), "run");
    EXPECT_FLOAT_EQ(animator->normalizedTime(), 0.5f);
    animator->Play("nowhere");
    EXPECT_EQ(animator->currentState(), "run") << "an unknown state is ignored";
    animator->SetBool("run", true);  // keep running
    animator->speed = 2;
    Frames(15);  // 0.25 s at double speed = one full half-second loop
    // Normalised time keeps counting past 1: 0.5 at the start plus one loop is 1.5. clipTime is in
    // seconds and wrapped, so half of the 0.5 s clip gives 0.25.
    EXPECT_NEAR(animator->normalizedTime(), 1.5f, 1e-4);
    EXPECT_NEAR(animator->clipTime(), 0.25f, 1e-4) << "a looping clip wraps for posing";
}

TEST_F(AnimatorTest, TimeScaleZeroFreezesTheAnimator) {
    world.time().timeScale = 0;
    Frames(30);
    EXPECT_FLOAT_EQ(animator->normalizedTime(), 0);
}

TEST_F(AnimatorTest, CrossFadeFinishesAfterItsDuration) {
    auto c = std::make_shared<AnimatorController>(*EnemyController());
    // transitions[0] is idle to run, the first one EnemyController adds.
    c->transitions[0].CrossFade(0.25f);
    animator->controller = c;
    animator->SetBool("run", true);
    // The first frame starts the fade. Until it ends, currentState still names the state being
    // left and nextState the one coming in.
    Frames(1);
    EXPECT_TRUE(animator->IsInTransition());
    EXPECT_EQ(animator->currentState(), "idle");
    EXPECT_EQ(animator->nextState(), "run");
    // The 0.25 s fade takes 15 frames. The new state's clock runs meanwhile, reaching 0.25 of its
    // 0.5 s, or 0.5 normalised.
    Frames(15);
    EXPECT_FALSE(animator->IsInTransition());
    EXPECT_EQ(animator->currentState(), "run");
    EXPECT_NEAR(animator->normalizedTime(), 0.5f, 1e-3) << "the new state ran during the fade";
}

// A transition with an exit time and a condition fires on the first frame both hold, however
// the two come about.
TEST_F(AnimatorTest, ExitTimeAndConditionFireOnTheFirstFrameBothHold) {
    auto c = std::make_shared<AnimatorController>();
    c->AddState("idle", 1.0f).AddState("run", 1.0f);
    c->AddBool("go");
    c->AddTransition("idle", "run").When(Mode::If, "go").ExitTime(0.5f);
    animator->controller = c;
    // setAt and clearAt count frames already run, so a change at 40 is first seen by frame 41. The
    // exit time is half of a one-second state, frame 30. Clearing at 29 therefore comes just ahead
    // of the frame that would have fired.
    const struct {
        const char* what;
        int setAt, clearAt;  // frames (-1 never)
        int firesAt;         // -1 never
    } cases[] = {
        {"set before the exit time", 0, -1, 30},
        {"set after the exit time", 40, -1, 41},
        {"set and cleared before the exit time", 5, 20, -1},
        {"cleared just before the exit time comes", 10, 29, -1},
    };
    for (const auto& k : cases) {
        // Play puts the state's clock back to 0, so the frame numbers of each row count from the
        // same start.
        animator->Play("idle");
        animator->SetBool("go", false);
        int fired = -1;
        // Stops at the first frame found in run, so fired keeps the earliest one; it stays -1 if
        // 60 frames pass without it.
        for (int frame = 1; frame <= 60 && fired < 0; ++frame) {
            if (frame - 1 == k.setAt) animator->SetBool("go", true);
            if (frame - 1 == k.clearAt) animator->SetBool("go", false);
            Frames(1);
            if (animator->IsInState("run")) fired = frame;
        }
        EXPECT_EQ(fired, k.firesAt) << k.what;
    }
}

TEST_F(AnimatorTest, ATransitionAddedWhileTheMachinePlaysIsFollowed) {
    auto c = EnemyController();
    animator->controller = c;
    animator->SetBool("run", true);
    animator->SetTrigger("attack");
    // Both of idle's transitions could fire, and the one to run was added first. The attack
    // trigger is not consumed by it and stays set for the transition added below.
    Frames(3);
    ASSERT_EQ(animator->currentState(), "run") << "run has no way to attack yet";
    // This changes the same controller object the animator holds. It must be followed without
    // assigning the controller again.
    c->AddTransition("run", "attack").When(Mode::If, "attack");
    Frames(1);
    EXPECT_EQ(animator->currentState(), "attack");
}

TEST_F(AnimatorTest, TransitionsThatCannotFireLeaveTheNextOneFree) {
    auto c = std::make_shared<AnimatorController>();
    c->AddState("idle", 1.0f).AddState("run", 0.5f).AddState("spin", 0.5f);
    c->AddBool("run").AddInt("spins", 0);
    c->AddAnyStateTransition("idle");                           // no condition: never from any state
    c->AddTransition("idle", "nowhere").When(Mode::If, "run");  // unknown state
    c->AddTransition("idle", "spin").When(Mode::If, "fly");     // unknown parameter
    // All conditions of a transition must hold, so a true "run" does not make up for the unknown
    // "fly".
    c->AddTransition("idle", "spin").When(Mode::If, "run").When(Mode::If, "fly");
    // The first usable way out of idle, placed after the dead ones on purpose: they must be passed
    // over and not block it.
    c->AddTransition("idle", "run").When(Mode::If, "run");
    // While spins is 0 this cannot fire. At 1 it holds on each frame, and allowing the state to
    // lead to itself sends its time back to 0 each time.
    c->AddAnyStateTransition("spin").When(Mode::Greater, "spins", 0).canTransitionToSelf = true;
    animator->controller = c;
    Frames(5);
    EXPECT_EQ(animator->currentState(), "idle");
    animator->SetBool("run", true);
    Frames(1);
    EXPECT_EQ(animator->currentState(), "run");
    animator->SetInteger("spins", 1);
    Frames(10);
    EXPECT_EQ(animator->currentState(), "spin");
    EXPECT_NEAR(animator->normalizedTime(), 0, 1e-6)
        << "a state that may lead to itself restarts every frame";
}

TEST_F(AnimatorTest, ReenabledAnimatorStartsFresh) {
    animator->SetBool("run", true);
    Frames(1);
    ASSERT_EQ(animator->currentState(), "run");
    animator->gameObject->SetActive(false);
    // No frame runs between off and on, so the reset has to come from the toggle itself. It covers
    // the parameters as well as the state.
    animator->gameObject->SetActive(true);
    EXPECT_EQ(animator->currentState(), "idle");
    EXPECT_FALSE(animator->GetBool("run"));
}

TEST_F(AnimatorTest, AParameterAddedWhilePlayingStartsAtItsDefaultAndDrivesItsTransition) {
    auto controller = EnemyController();
    animator->controller = controller;
    Frames(2);
    controller->AddInt("shield", 7).AddBool("rage");
    controller->AddTransition("idle", "attack").When(Mode::If, "rage");
    // Read with no tick since AddInt, so the new parameter must be visible at once with its
    // default.
    EXPECT_EQ(animator->GetInteger("shield"), 7);
    animator->SetBool("rage", true);
    Frames(1);
    EXPECT_EQ(animator->currentState(), "attack");
    EXPECT_TRUE(animator->GetBool("rage"));
    EXPECT_EQ(animator->GetInteger("hp"), 3) << "the older parameters keep their values";
}

}  // namespace
