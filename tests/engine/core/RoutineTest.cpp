// Timed sequences: the wait kinds, nesting, stopping with their object, routines started in
// the middle of a frame, and routines whose owner goes away while they wait.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/ui/UI.h"

using namespace engine;

namespace {

// Runs coroutines on a World and checks in which frame each wait lets go and what is left when a
// routine ends early. The basic tests start a routine on a Host, tick the world and compare the
// lines the routine wrote to a Log. Later tests start or end routines from chosen points inside a
// frame through FrameHooks. Probe objects kept in coroutine frames count in g_liveProbes, so a
// test that reads the counter has to reset it first.
class Host : public Component {};

struct Log {
    std::vector<std::string> lines;
    void Add(const std::string& s) { lines.push_back(s); }
};

// "begin" is written before the first wait, so a log tells a routine that ran up to its wait from
// one that was refused or not started.
Routine Scaled(Log& log, double seconds) {
    log.Add("begin");
    co_await Wait(seconds);
    log.Add("scaled");
}

Routine Realtime(Log& log, double seconds) {
    co_await WaitRealtime(seconds);
    log.Add("realtime");
}

Routine Inner(Log& log) {
    log.Add("inner-begin");
    co_await NextFrame();
    log.Add("inner-end");
}

Routine Outer(Log& log) {
    co_await Inner(log);
    log.Add("outer-after-inner");
    co_await EndOfFrame();
    log.Add("end-of-frame");
}

class RoutineTest : public ::testing::Test {
  protected:
    World world;
    // Declared after world because its initialiser uses it; members are initialised in declaration
    // order.
    Host* host = world.CreateGameObject("host")->AddComponent<Host>();
    Log log;
    void Frames(int n, double dt = 1.0 / 60) {
        for (int i = 0; i < n; ++i) world.Tick(dt);
    }
};

TEST_F(RoutineTest, RunsToTheFirstWaitAtOnceAndResumesAfterTheDelay) {
    host->StartRoutine(Scaled(log, 0.5));
    EXPECT_EQ(log.lines, std::vector<std::string>{"begin"});
    // 0.5 s at 60 frames per second is 30 frames: after 29 only about 0.483 s have passed, and the
    // 30th completes the wait.
    Frames(29);
    EXPECT_EQ(log.lines.size(), 1u);
    Frames(1);
    EXPECT_EQ(log.lines.back(), "scaled");
    EXPECT_EQ(world.runningRoutineCount(), 0u);
}

TEST_F(RoutineTest, TimeScaleZeroFreezesScaledWaitsButNotRealtimeOnes) {
    host->StartRoutine(Scaled(log, 0.1));
    host->StartRoutine(Realtime(log, 0.1));
    world.time().timeScale = 0;
    Frames(60);
    EXPECT_EQ(log.lines, (std::vector<std::string>{"begin", "realtime"}));
    world.time().timeScale = 1;
    // 0.1 s of scaled time is six frames at 1/60 s; the seventh is slack for rounding.
    Frames(7);
    EXPECT_EQ(log.lines.back(), "scaled");
}

TEST_F(RoutineTest, ZeroWaitStillTakesAFrame) {
    host->StartRoutine(Scaled(log, 0));
    EXPECT_EQ(log.lines.size(), 1u);
    Frames(1);
    EXPECT_EQ(log.lines.back(), "scaled");
}

TEST_F(RoutineTest, NestedRoutinesAndEndOfFrame) {
    host->StartRoutine(Outer(log));
    EXPECT_EQ(log.lines, std::vector<std::string>{"inner-begin"});
    // One tick carries both: NextFrame lets Inner finish, Outer goes on at once and reaches
    // EndOfFrame early enough for the end of that same frame.
    Frames(1);
    EXPECT_EQ(log.lines,
              (std::vector<std::string>{"inner-begin", "inner-end", "outer-after-inner", "end-of-frame"}));
}

TEST_F(RoutineTest, WaitUntilChecksEachFrame) {
    bool ready = false;
    // The lambda takes its data as parameters instead of captures: parameters are kept in the
    // coroutine's frame, whereas the closure is a temporary that is gone once this statement ends,
    // long before the routine resumes.
    host->StartRoutine([](Log& l, bool& r) -> Routine {
        co_await WaitUntil([&r] { return r; });
        l.Add("ready");
    }(log, ready));
    Frames(5);
    EXPECT_TRUE(log.lines.empty());
    ready = true;
    Frames(1);
    EXPECT_EQ(log.lines, std::vector<std::string>{"ready"});
}

TEST_F(RoutineTest, StopsWhenTheObjectIsDeactivatedOrDestroyed) {
    host->StartRoutine(Scaled(log, 0.1));
    // Switching off ends the routine and switching on again does not restart it, though 30 frames
    // are five times the wait.
    host->gameObject->SetActive(false);
    host->gameObject->SetActive(true);
    Frames(30);
    EXPECT_EQ(log.lines, std::vector<std::string>{"begin"}) << "deactivation stopped it for good";

    host->StartRoutine(Scaled(log, 0.1));
    world.Destroy(host->gameObject);
    Frames(30);
    EXPECT_EQ(log.lines.size(), 2u);
    EXPECT_EQ(world.runningRoutineCount(), 0u);
}

TEST_F(RoutineTest, StopRoutineByHandleAndFromInsideItself) {
    RoutineHandle a = host->StartRoutine(Scaled(log, 0.1));
    host->StartRoutine(Realtime(log, 0.1));
    // Stopped after "begin" was written; ten frames, about 0.167 s, would have finished both 0.1 s
    // waits.
    host->StopRoutine(a);
    Frames(10);
    EXPECT_EQ(log.lines, (std::vector<std::string>{"begin", "realtime"}));

    RoutineHandle self;
    self = host->StartRoutine([](Host* h, RoutineHandle& me, Log& l) -> Routine {
        // `self` is assigned only after StartRoutine returns, and the routine runs to its first
        // wait inside that call. Waiting a frame first makes sure `me` holds the handle when it is
        // read.
        co_await NextFrame();
        h->StopRoutine(me);  // stopping the running routine ends it at its next wait
        l.Add("after-stop");
        co_await NextFrame();
        l.Add("never");
    }(host, self, log));
    Frames(3);
    EXPECT_EQ(log.lines.back(), "after-stop");
    EXPECT_EQ(world.runningRoutineCount(), 0u);
}

TEST_F(RoutineTest, CannotStartOnAnInactiveObjectOrForAnInactiveOwner) {
    Host* owner = world.CreateGameObject("owner")->AddComponent<Host>();
    owner->gameObject->SetActive(false);
    // The second argument is the owner the routine depends on; host is active here, so the refusal
    // comes from the owner alone.
    EXPECT_FALSE(host->StartRoutine(Scaled(log, 0.1), *owner));
    host->gameObject->SetActive(false);
    EXPECT_FALSE(host->StartRoutine(Scaled(log, 0.1)));
    // Not even "begin" is there: creating a Routine runs none of its body, and a refused start
    // leaves it so.
    EXPECT_TRUE(log.lines.empty());
}

}  // namespace

namespace {

// Temporaries inside a co_await expression (a lambda passed to WaitUntil, a routine's
// arguments) must be destroyed exactly once; a compiler that frees them twice corrupts
// whatever they capture.
int g_liveProbes = 0;
// Counts copies and moves like any other construction, so the count returns to zero when each
// object built is destroyed once; a missed destruction leaves it positive, a second one on the
// same object pushes it down.
struct Probe {
    Probe() { ++g_liveProbes; }
    Probe(const Probe&) { ++g_liveProbes; }
    Probe(Probe&&) noexcept { ++g_liveProbes; }
    ~Probe() { --g_liveProbes; }
};

Routine TakesProbe(Probe) {
    co_await NextFrame();
}

Routine WaitsWithCaptures(int& checks) {
    Probe kept;
    // The closure holds its own copy of `kept` for as long as the wait is polled. The condition
    // turns true on the third check, as 3 > 2.
    co_await WaitUntil([kept, &checks] { return ++checks > 2; });
    co_await TakesProbe(Probe{});
}

TEST_F(RoutineTest, TemporariesInAwaitExpressionsAreDestroyedOnce) {
    g_liveProbes = 0;
    int checks = 0;
    host->StartRoutine(WaitsWithCaptures(checks));
    Frames(10);
    EXPECT_EQ(world.runningRoutineCount(), 0u);
    EXPECT_EQ(g_liveProbes, 0);
}

}  // namespace

namespace {

// ---------------------------------------------------------------------------------------------
// Routines started in the middle of a frame

// Calls a hook from the frame callbacks a routine may be started from.
class FrameHooks : public Component {
  public:
    std::function<void()> onUpdate, onLateUpdate, onTrigger;
    void Update() override { Call(onUpdate); }
    void LateUpdate() override { Call(onLateUpdate); }
    void OnTriggerEnter(Collider*) override { Call(onTrigger); }

  private:
    // Takes the hook out before calling it, so it runs once even though the callback comes every
    // frame, and a hook that sets a new one does not overwrite the function being run. The
    // explicit null is needed because a moved-from std::function has an unspecified value.
    static void Call(std::function<void()>& hook) {
        if (!hook) return;
        auto once = std::move(hook);
        hook = nullptr;
        once();
    }
};

// Writes the frame of its start and of each step after a wait that must take one frame.
Routine FrameSteps(World& world, std::vector<long long>& frames) {
    frames.push_back(world.time().frameCount);
    co_await Wait(0);
    frames.push_back(world.time().frameCount);
    co_await NextFrame();
    frames.push_back(world.time().frameCount);
    co_await WaitUntil([] { return true; });
    frames.push_back(world.time().frameCount);
    co_await WaitRealtime(0);
    frames.push_back(world.time().frameCount);
}

// The same routine is started from six points, from early in a frame to its very end. Its first
// wait must neither end in the starting frame nor take two, so a start in frame 1 gives {1, 2, 3,
// 4, 5}.
TEST(RoutineStartedInAFrame, EveryWaitTakesOneFrameWhereverTheRoutineStarted) {
    // Frames of one fixed step each, so a trigger callback runs once per frame.
    const double step = 0.02;
    struct Case {
        const char* from;
        std::function<void(World&, Host*, FrameHooks*, std::function<void()>)> arrange;
    };
    const Case cases[] = {
        {"a button click",
         [](World& w, Host*, FrameHooks*, std::function<void()> start) {
             Canvas::SetScreenAspect(16.0f / 9.0f);
             GameObject* canvas = w.CreateGameObject<RectTransform>("Canvas");
             canvas->AddComponent<Canvas>();
             GameObject* button = w.CreateGameObject<RectTransform>("Button", canvas->transform);
             static_cast<RectTransform*>(button->transform)->sizeDelta = {200, 200};
             button->transform->SetPosition({540, 960, 0});
             button->AddComponent<Image>();
             button->AddComponent<Button>()->onClick.AddListener(start);
             auto& input = w.GetSystem<InputSystem>();
             // The pointer events come in between frames; the check that the start frame is at
             // least 1 shows that the click is handed on inside a tick.
             input.PointerDown(0, {540, 960});
             input.PointerUp(0, {540, 960});
         }},
        {"a trigger callback",
         [](World& w, Host*, FrameHooks* hooks, std::function<void()> start) {
             hooks->gameObject->AddComponent<Rigidbody>();
             hooks->gameObject->AddComponent<SphereCollider>()->radius = 1;
             w.CreateGameObject("trigger")->AddComponent<SphereCollider>()->isTrigger = true;
             hooks->onTrigger = start;
         }},
        {"Update",
         [](World&, Host*, FrameHooks* hooks, std::function<void()> start) { hooks->onUpdate = start; }},
        {"LateUpdate",
         [](World&, Host*, FrameHooks* hooks, std::function<void()> start) { hooks->onLateUpdate = start; }},
        {"another routine's step",
         [](World&, Host* host, FrameHooks*, std::function<void()> start) {
             host->StartRoutine([](std::function<void()> go) -> Routine {
                 co_await NextFrame();
                 go();
             }(start));
         }},
        {"an end-of-frame step",
         [](World&, Host* host, FrameHooks*, std::function<void()> start) {
             host->StartRoutine([](std::function<void()> go) -> Routine {
                 co_await EndOfFrame();
                 go();
             }(start));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.from);
        World world;
        Host* host = world.CreateGameObject("host")->AddComponent<Host>();
        auto* hooks = world.CreateGameObject("hooks")->AddComponent<FrameHooks>();
        std::vector<long long> frames;
        c.arrange(world, host, hooks, [&] { host->StartRoutine(FrameSteps(world, frames)); });
        for (int i = 0; i < 8; ++i) world.Tick(step);
        // Stops the test here on a short list, because front() on an empty vector is undefined.
        ASSERT_EQ(frames.size(), 5u) << "started and ran to its end";
        const long long begun = frames.front();
        EXPECT_GE(begun, 1) << "started inside a frame";
        EXPECT_EQ(frames, (std::vector<long long>{begun, begun + 1, begun + 2, begun + 3, begun + 4}));
        EXPECT_EQ(world.runningRoutineCount(), 0u);
    }
}

// ---------------------------------------------------------------------------------------------
// Owners that go away while their routine waits

// A routine that is a member of its object: every step touches the object, so a step run on a
// freed object is a use after free the sanitizer reports.
class Client : public Component {
  public:
    int steps = 0;
    int checks = 0;
    int* resumed = nullptr;  // outlives the client, so a step on a dying client is seen too
    // The coroutine keeps `this` as a plain pointer, which does not keep the client alive; whoever
    // runs the routine must drop it before the client's memory goes. `wait` is a by-value
    // parameter, so the frame holds it too.
    Routine Waits(std::function<detail::WaitAwaiter(Client*)> wait) {
        Probe held;  // alive as long as the routine's frame
        ++steps;
        co_await wait(this);
        ++steps;
        ++*resumed;
    }
};

// Five waits, five endings, two ways to start and two moments make 100 runs. Each ends the
// client's routine before it can resume and then checks that its frame is gone and another routine
// on the runner is untouched.
TEST(RoutineOwnerGone, ARoutineNeverResumesOnAGoneOwnerAndItsFrameIsFreed) {
    // Each wait would end in frame 3.
    struct WaitCase {
        const char* kind;
        // The frame in which the wait would end, counting from the first tick: 3/60 s at 1/60 s a
        // frame is frame 3.
        int dueFrame;
        std::function<detail::WaitAwaiter(Client*)> make;
    };
    const WaitCase waits[] = {
        {"Wait", 3, [](Client*) { return Wait(3.0 / 60); }},
        {"WaitRealtime", 3, [](Client*) { return WaitRealtime(3.0 / 60); }},
        {"WaitUntil", 3,
         [](Client* c) {
             return WaitUntil([c] {
                 ++c->checks;
                 return c->world().time().frameCount >= 3;
             });
         }},
        {"NextFrame", 1, [](Client*) { return NextFrame(); }},
        {"EndOfFrame", 1, [](Client*) { return EndOfFrame(); }},
    };
    struct Ending {
        const char* what;
        std::function<void(World&, Client*)> apply;
    };
    const Ending endings[] = {
        {"object destroyed", [](World& w, Client* c) { w.Destroy(c->gameObject); }},
        {"component destroyed", [](World& w, Client* c) { w.Destroy(c); }},
        {"object deactivated", [](World&, Client* c) { c->gameObject->SetActive(false); }},
        {"parent deactivated",
         [](World&, Client* c) { c->transform->parent()->gameObject->SetActive(false); }},
        {"its routines stopped", [](World&, Client* c) { c->StopAllRoutines(); }},
    };
    // Own starts the routine on the client itself. GuardedOnRunner starts it on another object and
    // names the client as owner, so the endings must reach routines that run elsewhere,
    // StopAllRoutines on the client included.
    enum class Form { Own, GuardedOnRunner };
    for (const Form form : {Form::Own, Form::GuardedOnRunner})
        for (const WaitCase& wait : waits)
            for (const Ending& ending : endings)
                for (const bool inTheDueFrame : {false, true}) {
                    SCOPED_TRACE(std::string(form == Form::Own ? "own routine" : "guarded on a runner") +
                                 ", " + wait.kind + ", " + ending.what +
                                 (inTheDueFrame ? " in the frame the wait ends" : " mid-wait"));
                    g_liveProbes = 0;
                    World world;
                    Host* runner = world.CreateGameObject("runner")->AddComponent<Host>();
                    int runnerSteps = 0;
                    runner->StartRoutine([](int& n) -> Routine {
                        for (;;) {
                            co_await NextFrame();
                            ++n;
                        }
                    }(runnerSteps));
                    GameObject* parent = world.CreateGameObject("parent");
                    auto* client =
                        world.CreateGameObject("client", parent->transform)->AddComponent<Client>();
                    int resumed = 0;
                    client->resumed = &resumed;
                    Routine routine = client->Waits(wait.make);
                    ASSERT_TRUE(form == Form::Own ? client->StartRoutine(std::move(routine))
                                                  : runner->StartRoutine(std::move(routine), *client));
                    ASSERT_EQ(client->steps, 1);
                    if (inTheDueFrame) {
                        // From an Update of the frame in which the wait ends, before routines resume.
                        for (int f = 1; f < wait.dueFrame; ++f) world.Tick(1.0 / 60);
                        world.CreateGameObject("hooks")->AddComponent<FrameHooks>()->onUpdate = [&] {
                            ending.apply(world, client);
                        };
                    } else {
                        // Between frames, before the wait can end.
                        if (wait.dueFrame > 1) world.Tick(1.0 / 60);
                        ending.apply(world, client);
                    }
                    for (int i = 0; i < 6; ++i) world.Tick(1.0 / 60);
                    EXPECT_EQ(g_liveProbes, 0) << "the routine's frame is freed";
                    EXPECT_EQ(world.runningRoutineCount(), 1u) << "only the runner's own routine is left";
                    EXPECT_GE(runnerSteps, 6) << "the runner carries on";
                    // Read from a local because the client and its `steps` may be freed by now.
                    EXPECT_EQ(resumed, 0) << "never resumed";
                }
}

}  // namespace
