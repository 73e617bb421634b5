// Timed sequences: the wait kinds, nesting, and stopping with their object.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/World.h"

using namespace engine;

namespace {

// Adds nothing of its own, so the StartRoutine and StopRoutine calls in these tests go to what it
// inherits from Component.
class Host : public Component {};

struct Log {
    std::vector<std::string> lines;
    void Add(const std::string& s) { lines.push_back(s); }
};

// The log is taken by reference and used again after the wait, so it must outlive the routine.
// "begin" marks the start and "scaled" the resume.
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
    Host* host = world.CreateGameObject("host")->AddComponent<Host>();
    Log log;
    // Time moves by the dt handed to Tick and nothing sleeps, so the realtime waits below are also
    // counted in ticks.
    void Frames(int n, double dt = 1.0 / 60) {
        for (int i = 0; i < n; ++i) world.Tick(dt);
    }
};

TEST_F(RoutineTest, RunsToTheFirstWaitAtOnceAndResumesAfterTheDelay) {
    host->StartRoutine(Scaled(log, 0.5));
    EXPECT_EQ(log.lines, std::vector<std::string>{"begin"});
    // 0.5 s at 60 ticks a second is 30 frames, so after 29 the routine must still be waiting.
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
    // These 60 frames are one unscaled second, ten times the realtime wait, while the scaled wait
    // must not move at all.
    Frames(60);
    EXPECT_EQ(log.lines, (std::vector<std::string>{"begin", "realtime"}));
    world.time().timeScale = 1;
    // The full 0.1 s, or 6 frames, is still owed after the freeze; the seventh frame is slack for
    // rounding.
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
    // A single tick resumes Inner, lets Outer go on as soon as Inner returns, and also passes the
    // EndOfFrame wait.
    Frames(1);
    EXPECT_EQ(log.lines, (std::vector<std::string>{"inner-begin", "inner-end", "outer-after-inner", "end-of-frame"}));
}

TEST_F(RoutineTest, WaitUntilChecksEachFrame) {
    bool ready = false;
    // The lambda captures nothing and takes its references as parameters, because the closure dies
    // with this statement while the parameters are kept in the coroutine frame.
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
    host->gameObject->SetActive(false);
    // No frame runs between the two calls, so switching the object back on must not revive the
    // routine.
    host->gameObject->SetActive(true);
    Frames(30);
    EXPECT_EQ(log.lines, std::vector<std::string>{"begin"}) << "deactivation stopped it for good";

    host->StartRoutine(Scaled(log, 0.1));
    world.Destroy(host->gameObject);
    Frames(30);
    // Two lines are the two "begin" entries; a third would mean a stopped routine had resumed.
    EXPECT_EQ(log.lines.size(), 2u);
    EXPECT_EQ(world.runningRoutineCount(), 0u);
}

TEST_F(RoutineTest, StopRoutineByHandleAndFromInsideItself) {
    RoutineHandle a = host->StartRoutine(Scaled(log, 0.1));
    host->StartRoutine(Realtime(log, 0.1));
    host->StopRoutine(a);
    Frames(10);
    EXPECT_EQ(log.lines, (std::vector<std::string>{"begin", "realtime"}));

    RoutineHandle self;
    self = host->StartRoutine([](Host* h, RoutineHandle& me, Log& l) -> Routine {
        // The body runs to its first wait inside StartRoutine, before self is assigned. Waiting a
        // frame first means the handle is filled in when StopRoutine reads it.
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

TEST_F(RoutineTest, CannotStartOnAnInactiveObject) {
    host->gameObject->SetActive(false);
    EXPECT_FALSE(host->StartRoutine(Scaled(log, 0.1)));
    // An empty log shows that calling Scaled does not run its body; a refused start leaves even
    // "begin" unlogged.
    EXPECT_TRUE(log.lines.empty());
}

}  // namespace

namespace {

// Temporaries inside a co_await expression (a lambda passed to WaitUntil, a routine's
// arguments) must be destroyed exactly once; a compiler that frees them twice corrupts
// whatever they capture.
int g_liveProbes = 0;
// Copies and moves add one just as the default constructor does, so the counter equals the number
// of live objects. A leak leaves it above zero and a double destruction below.
struct Probe {
    Probe() { ++g_liveProbes; }
    Probe(const Probe&) { ++g_liveProbes; }
    Probe(Probe&&) noexcept { ++g_liveProbes; }
    ~Probe() { --g_liveProbes; }
};

Routine TakesProbe(Probe) { co_await NextFrame(); }

Routine WaitsWithCaptures(int& checks) {
    Probe kept;
    // The count is raised before the comparison, so the third check is the first to return true.
    co_await WaitUntil([kept, &checks] { return ++checks > 2; });
    co_await TakesProbe(Probe{});
}

TEST_F(RoutineTest, TemporariesInAwaitExpressionsAreDestroyedOnce) {
    g_liveProbes = 0;
    int checks = 0;
    host->StartRoutine(WaitsWithCaptures(checks));
    Frames(10);
    // The routine must have finished before the probes are counted, since kept lives in its frame
    // until then.
    EXPECT_EQ(world.runningRoutineCount(), 0u);
    EXPECT_EQ(g_liveProbes, 0);
}

}  // namespace
