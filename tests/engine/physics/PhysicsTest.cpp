// Physics: body integration, the exact shape tests, the trigger callback sequence and its
// safety when callbacks change the world, and the grid broadphase against all-pairs checks.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <glm/gtc/quaternion.hpp>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/math/Mathf.h"
#include "engine/math/Random.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/GridBroadphase.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

namespace engine {
namespace {

// One delivered callback. Names are copied as strings, so a record stays readable after the
// objects it names are destroyed, and the defaulted comparison lets a test check a whole log with
// one EXPECT_EQ.
struct Record {
    long step;
    std::string event;
    std::string receiver;
    std::string other;
    bool operator==(const Record&) const = default;
};

// Sits in the same namespace as Record so that gtest finds it by argument-dependent lookup and
// prints readable logs when a comparison fails.
std::ostream& operator<<(std::ostream& os, const Record& r) {
    return os << "{step " << r.step << " " << r.event << " " << r.receiver << "<-" << r.other << "}";
}

// Rounds rather than truncates: fixedTime is a floating-point sum of steps, so a quotient meant to
// be 16 may come out a little below it and would otherwise read as step 15.
long StepIndex(World& world) {
    return std::lround(world.time().fixedTime / world.time().fixedDeltaTime);
}

// Writes every trigger callback of its object into a shared list; an optional hook runs
// after recording, to change the world from inside a callback.
class TriggerRecorder : public Component {
  public:
    // Must be set before the first callback, because Add writes through it unchecked; Listen does
    // so right after adding the component.
    std::vector<Record>* log = nullptr;
    // Receives the event as "Enter", "Stay" or "Exit" along with the other collider, so one hook
    // can serve the three callbacks and pick by name.
    std::function<void(const std::string& event, Collider* other)> hook;

    void OnTriggerEnter(Collider* other) override { Add("Enter", other); }
    void OnTriggerStay(Collider* other) override { Add("Stay", other); }
    void OnTriggerExit(Collider* other) override { Add("Exit", other); }

  private:
    void Add(const std::string& event, Collider* other) {
        // A failed ASSERT returns from Add at once, so a null collider is reported without being
        // dereferenced below.
        ASSERT_NE(other, nullptr);
        // Recorded before the hook runs. A hook that deactivates or deletes something can cause
        // further callbacks from inside itself, and those must land after this record for the log
        // to show the order of delivery.
        log->push_back({StepIndex(world()), event, gameObject->name, other->gameObject->name});
        // The test for a target matters because calling an empty std::function throws.
        if (hook) hook(event, other);
    }
};

class PhysicsTest : public ::testing::Test {
  protected:
    World world;
    std::vector<Record> log;

    // Creation order is part of a test's set-up: objects register in the order these helpers are
    // called, and that order decides who is told first. With a parent given, the collider belongs
    // to the nearest body above it unless body is true.
    GameObject* Sphere(const std::string& name, glm::vec3 position, float radius, bool trigger, bool body,
                       Transform* parent = nullptr) {
        GameObject* go = world.CreateGameObject(name, parent);
        go->transform->SetPosition(position);
        if (body) go->AddComponent<Rigidbody>();
        auto* collider = go->AddComponent<SphereCollider>();
        collider->radius = radius;
        collider->isTrigger = trigger;
        Listen(go);
        return go;
    }
    // The size is the full edge length, so a 2 m cube reaches 1 m from its centre on each axis.
    GameObject* Box(const std::string& name, glm::vec3 position, glm::vec3 size, bool trigger, bool body) {
        GameObject* go = world.CreateGameObject(name);
        go->transform->SetPosition(position);
        if (body) go->AddComponent<Rigidbody>();
        auto* collider = go->AddComponent<BoxCollider>();
        collider->size = size;
        collider->isTrigger = trigger;
        Listen(go);
        return go;
    }
    // Hands the recorder the fixture's own vector, so records from different objects interleave in
    // one list in the order they were delivered. The returned pointer is only needed by callers
    // that want to set a hook.
    TriggerRecorder* Listen(GameObject* go) {
        auto* recorder = go->AddComponent<TriggerRecorder>();
        recorder->log = &log;
        return recorder;
    }
    // Exactly one fixed step.
    void Step(int count = 1) {
        // Advancing by exactly fixedDeltaTime makes one fixed step due per Tick, so after Step(n)
        // on a fresh world StepIndex gives n.
        for (int i = 0; i < count; ++i) world.Tick(world.time().fixedDeltaTime);
    }
    // Filters by name and keeps the order of delivery. Objects sharing a name would be merged, so
    // names have to be distinct within a test.
    std::vector<Record> LogOf(const std::string& receiver) const {
        std::vector<Record> out;
        for (const Record& r : log)
            if (r.receiver == receiver) out.push_back(r);
        return out;
    }
};

// ---------------------------------------------------------------------------------------------
// Trigger sequence

struct EventRun {
    // A stretch of equal events from one partner. Both ends are inclusive, so an event on a single
    // step has firstStep equal to lastStep.
    std::string event;
    std::string other;
    long firstStep;
    long lastStep;
    bool operator==(const EventRun&) const = default;
};
std::ostream& operator<<(std::ostream& os, const EventRun& r) {
    return os << "{" << r.event << " from " << r.other << " steps " << r.firstStep << ".." << r.lastStep
              << "}";
}

// Consecutive records of one event on consecutive steps collapse into a run.
std::vector<EventRun> Runs(const std::vector<Record>& records) {
    std::vector<EventRun> runs;
    for (const Record& r : records) {
        // Only the latest run can grow, and only by the very next step. A Stay missing at step 20
        // gives 17..19 and 21..45, and a Stay delivered twice on step 20 gives 17..20 and a new
        // run from 20, so gaps and repeats both break the comparison with the expected runs.
        if (!runs.empty() && runs.back().event == r.event && runs.back().other == r.other &&
            runs.back().lastStep + 1 == r.step) {
            runs.back().lastStep = r.step;
            continue;
        }
        runs.push_back({r.event, r.other, r.step, r.step});
    }
    return runs;
}

// Counts calls without looking at the other collider, which makes it a cheap second listener on an
// object that already has a recorder.
class CallbackCounter : public Component {
  public:
    int enters = 0, stays = 0, exits = 0;
    void OnTriggerEnter(Collider*) override { ++enters; }
    void OnTriggerStay(Collider*) override { ++stays; }
    void OnTriggerExit(Collider*) override { ++exits; }
};

TEST_F(PhysicsTest, BodyPassingThroughTriggerGetsEnterStayExitOnEachStep) {
    // A 2 m trigger cube at the origin; a 0.5 m ball moving at 5 m/s along x, so after step k
    // its centre is at -3.05 + 0.1 k and it touches the cube for -1.5 <= x <= 1.5.
    Box("gate", {0, 0, 0}, glm::vec3(2.0f), /*trigger=*/true, /*body=*/false);
    // Starting at -3.05 rather than -3 keeps the centre 0.05 m away from the contact limits on the
    // steps around them, so float rounding cannot move an event to a neighbouring step. The loop
    // below uses 1/60 s frames, shorter than a step, so some frames run no step and the events
    // must follow steps rather than frames.
    GameObject* ball = Sphere("ball", {-3.05f, 0, 0}, 0.5f, false, true);
    ball->GetComponent<Rigidbody>()->velocity = {5, 0, 0};
    // Added after the recorder that Sphere attached, so the ball carries two listeners.
    auto* counter = ball->AddComponent<CallbackCounter>();

    while (StepIndex(world) < 50) world.Tick(1.0 / 60);

    // At step 15 the ball is at -1.55, still outside; at step 16 it is at -1.45 and enters. At
    // step 45 it is at 1.45, the last contact, and at step 46 it is at 1.55 and exits.
    const std::vector<EventRun> expectedGate = {
        {"Enter", "ball", 16, 16}, {"Stay", "ball", 17, 45}, {"Exit", "ball", 46, 46}};
    const std::vector<EventRun> expectedBall = {
        {"Enter", "gate", 16, 16}, {"Stay", "gate", 17, 45}, {"Exit", "gate", 46, 46}};
    EXPECT_EQ(Runs(LogOf("gate")), expectedGate);
    EXPECT_EQ(Runs(LogOf("ball")), expectedBall);
    // Every component of the object hears it, not just the first.
    EXPECT_EQ(counter->enters, 1);
    // Steps 17 to 45 inclusive are 45 - 17 + 1 = 29 stays; the Enter step does not also count as a
    // Stay.
    EXPECT_EQ(counter->stays, 29);
    EXPECT_EQ(counter->exits, 1);
    // The gate registered first, so within a step it is told first.
    ASSERT_GE(log.size(), 2u);
    // The two Enters of step 16 are the first records, one for each side of the pair.
    EXPECT_EQ(log[0].receiver, "gate");
    EXPECT_EQ(log[1].receiver, "ball");
}

// Listeners that override only some of the trigger callbacks: one through a base class, one
// out of reach (private), since the step calls only what a component overrides.
class PartialListener : public Component {
  public:
    // Shared by the listeners of one test, so the order of entries shows the order of calls across
    // objects and components.
    std::vector<std::string>* heard = nullptr;
    // Tells apart two listeners on the same object, which would otherwise write identical lines.
    std::string label;

  protected:
    void Heard(const char* event) { heard->push_back(gameObject->name + label + " " + event); }
};
class HearsExitOnly : public PartialListener {
    // Private here because a class defaults to private access. A virtual call through Component
    // still reaches it, so whatever detects overrides must not depend on being able to name the
    // function.
    void OnTriggerExit(Collider*) override { Heard("Exit"); }
};
class HearsStayOnly : public PartialListener {
  public:
    void OnTriggerStay(Collider*) override { Heard("Stay"); }
};
class HearsEnterAndExit : public PartialListener {
  public:
    // Runs after the Enter has been noted, so what it adds to the object appears later in the
    // list.
    std::function<void()> onEnter;
    void OnTriggerEnter(Collider*) override {
        Heard("Enter");
        if (onEnter) onEnter();
    }
    void OnTriggerExit(Collider*) override { Heard("Exit"); }
};
// Declares nothing itself. Its callbacks are inherited, so they are heard only if an override in a
// base class counts as one.
class HearsThroughItsBase : public HearsEnterAndExit {};
class HearsEverything : public PartialListener {
  public:
    void OnTriggerEnter(Collider*) override { Heard("Enter"); }
    void OnTriggerStay(Collider*) override { Heard("Stay"); }
    void OnTriggerExit(Collider*) override { Heard("Exit"); }
};

TEST_F(PhysicsTest, ComponentsHearExactlyTheCallbacksTheyOverride) {
    std::vector<std::string> heard;
    // Must be called for each listener before a step can reach it, since Heard writes through the
    // pointer unchecked.
    auto listen = [&](PartialListener* l, std::string label = "") {
        l->heard = &heard;
        l->label = std::move(label);
    };
    GameObject* zone = world.CreateGameObject("zone");
    // The zone has no body of its own; the ball's Rigidbody is what makes the pair report.
    zone->AddComponent<SphereCollider>()->isTrigger = true;
    auto* zoneExit = zone->AddComponent<HearsExitOnly>();
    listen(zoneExit);
    listen(zone->AddComponent<HearsStayOnly>());
    GameObject* ball = world.CreateGameObject("ball");
    ball->transform->SetPosition({0.5f, 0, 0});
    ball->AddComponent<Rigidbody>();
    ball->AddComponent<SphereCollider>();
    auto* ballListener = ball->AddComponent<HearsThroughItsBase>();
    listen(ballListener);
    // A listener added by the ball's Enter hears that Enter too, then all that follows.
    ballListener->onEnter = [&] { listen(ball->AddComponent<HearsEverything>(), " (late)"); };

    // Step 1 brings the Enters and step 2 the first Stays. The zone is silent on step 1 because
    // neither of its listeners overrides Enter.
    Step(2);
    // The zone's Stay listener moves down its list once the Exit listener is gone.
    world.Destroy(zoneExit);
    Step(2);
    // Moves the ball well out of the zone, so step 5 ends the pair; step 6 is there to show that
    // nothing follows the Exit.
    ball->transform->SetPosition({5, 0, 0});
    Step(2);
    // The zone has no line for step 5: its Exit listener was destroyed, and the remaining one
    // overrides only Stay.
    const std::vector<std::string> expected = {"ball Enter", "ball (late) Enter",  // step 1
                                               "zone Stay",  "ball (late) Stay",   // step 2
                                               "zone Stay",  "ball (late) Stay",
                                               "zone Stay",  "ball (late) Stay",   // steps 3, 4
                                               "ball Exit",  "ball (late) Exit"};  // step 5
    EXPECT_EQ(heard, expected);
}

// zone2 is created before zone1 and placed to its right, so ordering by name or by x would put
// zone1 first and fail. The two zones also overlap each other, but with no body on either side
// that pair is not reported.
TEST_F(PhysicsTest, PairsAreDeliveredInRegistrationOrder) {
    GameObject* ball = Sphere("ball", {0, 0, 0}, 0.5f, false, true);
    Sphere("zone2", {0.2f, 0, 0}, 0.5f, true, false);
    Sphere("zone1", {-0.2f, 0, 0}, 0.5f, true, false);
    (void)ball;
    Step();
    // Within each pair the ball, registered first, is told first; the pairs then follow the age of
    // the zones.
    std::vector<Record> expected = {{1, "Enter", "ball", "zone2"},
                                    {1, "Enter", "zone2", "ball"},
                                    {1, "Enter", "ball", "zone1"},
                                    {1, "Enter", "zone1", "ball"}};
    EXPECT_EQ(log, expected);
}

TEST(PhysicsRules, PairReportsOnlyWithATriggerAndABody) {
    // Every combination of trigger flag and body on two overlapping spheres.
    for (int bits = 0; bits < 16; ++bits) {
        // Each of the four bits switches one property. Bits value 3 is a trigger with a body
        // against a plain collider, which reports; 5 is two triggers without a body and 10 is two
        // bodies without a trigger, and neither of those reports.
        bool aTrigger = bits & 1, aBody = bits & 2, bTrigger = bits & 4, bBody = bits & 8;
        World world;
        int enters = 0;
        for (auto [trigger, body, name] :
             {std::tuple{aTrigger, aBody, "a"}, std::tuple{bTrigger, bBody, "b"}}) {
            GameObject* go = world.CreateGameObject(name);
            // Bodies are kinematic in the odd combinations and dynamic in the even ones, so both
            // kinds occur among the cases that report.
            if (body)
                go->AddComponent<Rigidbody>()->isKinematic = (bits & 1) != 0;  // kinematic bodies count too
            go->AddComponent<SphereCollider>()->isTrigger = trigger;
            go->AddComponent<CallbackCounter>();
        }
        world.Tick(0.02);
        // Adds up both sides: a reported pair gives one Enter to each object, hence 2, and a total
        // of 1 would mean that one side was left out.
        for (auto* c : world.FindObjectsOfType<CallbackCounter>()) enters += c->enters;
        // The trigger and the body need not be on the same object; one of each anywhere in the
        // pair is enough.
        bool expected = (aTrigger || bTrigger) && (aBody || bBody);
        EXPECT_EQ(enters, expected ? 2 : 0) << "a trigger " << aTrigger << " body " << aBody << ", b trigger "
                                            << bTrigger << " body " << bBody;
    }
}

TEST_F(PhysicsTest, CollidersOfOneBodyNeverTriggerEachOther) {
    // The pair would meet the usual conditions, with an overlap, a trigger on the child and a body
    // on the root. Only the shared body keeps it quiet.
    GameObject* root = Sphere("root", {0, 0, 0}, 0.5f, false, true);
    Sphere("child", {0.1f, 0, 0}, 0.5f, true, false, root->transform);
    // Checks the premise first: the child has no Rigidbody, so its collider must resolve to the
    // one on its parent. Without that, an empty log would prove nothing about shared bodies.
    EXPECT_EQ(root->transform->GetChild(0)->gameObject->GetComponent<Collider>()->attachedRigidbody(),
              root->GetComponent<Rigidbody>());
    Step(3);
    EXPECT_TRUE(log.empty());
}

// ---------------------------------------------------------------------------------------------
// Leaving physics while overlapping

struct LeaveCase {
    // One way to take an object out of physics. The leaver is passed in because each case runs
    // twice, once with the trigger leaving and once with the body.
    const char* name;
    std::function<void(World&, GameObject* leaver)> leave;
};

TEST_F(PhysicsTest, SurvivorGetsOneExitWhenTheOtherSideLeaves) {
    const LeaveCase cases[] = {
        {"deactivate object", [](World&, GameObject* g) { g->SetActive(false); }},
        {"deactivate parent",
         [](World&, GameObject* g) { g->transform->parent()->gameObject->SetActive(false); }},
        {"disable collider", [](World&, GameObject* g) { g->GetComponent<Collider>()->SetEnabled(false); }},
        {"destroy object", [](World& w, GameObject* g) { w.Destroy(g); }},
        {"destroy parent", [](World& w, GameObject* g) { w.Destroy(g->transform->parent()->gameObject); }},
        {"destroy collider", [](World& w, GameObject* g) { w.Destroy(g->GetComponent<Collider>()); }},
    };
    for (const LeaveCase& c : cases) {
        for (bool triggerLeaves : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (triggerLeaves ? " (trigger leaves)" : " (body leaves)"));
            log.clear();
            // Each side gets its own parent, so the cases that act on the parent remove one side
            // and leave the other alone. The Ref turns empty when its object is destroyed, which
            // the clean-up below relies on.
            Ref<GameObject> holderA(world.CreateGameObject("holderA"));
            Ref<GameObject> holderB(world.CreateGameObject("holderB"));
            GameObject* zone = Sphere("zone", {0, 0, 0}, 1.0f, true, false, holderA->transform);
            GameObject* ball = Sphere("ball", {0.5f, 0, 0}, 0.5f, false, true, holderB->transform);
            Step();
            // The two Enters prove that the overlap began. Without them the search for an Exit
            // would be meaningless, so the test stops here on failure.
            ASSERT_EQ(log.size(), 2u);
            GameObject* leaver = triggerLeaves ? zone : ball;
            std::string survivor = triggerLeaves ? "ball" : "zone";
            // Copied now because the leaver may no longer exist when its name is compared.
            std::string leaverName = leaver->name;
            log.clear();
            c.leave(world, leaver);
            // Destruction takes effect as a frame ends, so some exits only arrive during the first
            // of these steps. The further steps would expose a second Exit.
            Step(3);
            std::vector<Record> exits;
            for (const Record& r : log)
                if (r.event == "Exit") exits.push_back(r);
            // Has to be an ASSERT, since the lines below index the first element.
            ASSERT_EQ(exits.size(), 1u);
            EXPECT_EQ(exits[0].receiver, survivor);
            EXPECT_EQ(exits[0].other, leaverName);
            EXPECT_TRUE(LogOf(leaverName).empty()) << "the side that left hears nothing";
            // Destroying a holder takes its child with it. In the "destroy parent" case one holder
            // is already gone and its Ref is empty, so it is skipped.
            for (auto& holder : {holderA, holderB})
                if (holder) world.Destroy(holder.get());
            // Lets the destruction take effect, so the next case does not meet the old zone or
            // ball.
            Step();
        }
    }
}

TEST_F(PhysicsTest, DeactivationEndsThePairsAtOnceAndReactivationEntersAgain) {
    auto& physics = world.GetSystem<PhysicsWorld>();
    Sphere("zone", {0, 0, 0}, 1.0f, true, false);
    Sphere("zone2", {1, 0, 0}, 1.0f, true, false);
    GameObject* ball = Sphere("ball", {0.5f, 0, 0}, 0.5f, false, true);
    // It is 0.5 m from the first zone's centre, but 1.5 m from the second's, beyond the 1.0 + 0.3
    // m needed to touch.
    Sphere("rock", {-0.5f, 0, 0}, 0.3f, false, true);  // in the first zone only
    Step();
    // The pairs are zone with ball, zone2 with ball, and zone with rock. The two zones overlap but
    // have no body between them.
    ASSERT_EQ(physics.triggerPairs().size(), 3u);
    log.clear();
    ball->SetActive(false);
    // The exits arrive inside SetActive, in registration order, with the ball still alive to
    // be passed; the rock stays in its zone.
    EXPECT_EQ(log, (std::vector<Record>{{1, "Exit", "zone", "ball"}, {1, "Exit", "zone2", "ball"}}));
    EXPECT_EQ(physics.triggerPairs().size(), 1u);
    // The ended pairs are not resumed: the next step must report Enter again for the ball, while
    // the rock, whose pair was never broken, goes on with Stay.
    ball->SetActive(true);
    Step();
    EXPECT_EQ(LogOf("ball"),
              (std::vector<Record>{{2, "Enter", "ball", "zone"}, {2, "Enter", "ball", "zone2"}}));
    EXPECT_EQ(LogOf("rock"), (std::vector<Record>{{2, "Stay", "rock", "zone"}}));
    EXPECT_EQ(physics.triggerPairs().size(), 3u);
}

// ---------------------------------------------------------------------------------------------
// Callbacks that change the world

TEST_F(PhysicsTest, CallbackDestroyingTheOtherObjectIsSafe) {
    // Three pickups overlap the ball; the first one to be told destroys the ball. The later
    // pickups must not hear about a ball that is already going, and nothing may crash.
    GameObject* ball = Sphere("ball", {0, 0, 0}, 0.5f, false, true);
    // The pickups stand at x = 0, 0.1 and 0.2, all within reach of the ball. Each has the same
    // hook, so if a later pickup heard an Enter it would show in the log.
    for (int i = 0; i < 3; ++i) {
        GameObject* pickup = Sphere("pickup" + std::to_string(i), {0.1f * i, 0, 0}, 0.5f, true, false);
        pickup->GetComponent<TriggerRecorder>()->hook = [this](const std::string& event, Collider* other) {
            // Destroy only marks the ball here; the object survives until the frame ends, which is
            // why the collider passed to this callback and to the later Exit is still usable.
            if (event == "Enter") world.Destroy(other->gameObject);
        };
    }
    // Once the ball is destroyed its raw pointer must not be used; the Ref can still be asked
    // whether the object exists.
    Ref<GameObject> ballRef(ball);
    Step(3);
    EXPECT_FALSE(ballRef);
    // ball and pickup0 heard Enter, then pickup0 heard the ball leave; no one else heard a thing.
    std::vector<Record> expected = {{1, "Enter", "ball", "pickup0"},
                                    {1, "Enter", "pickup0", "ball"},
                                    {1, "Exit", "pickup0", "ball"}};  // as the frame ends
    EXPECT_EQ(log, expected);
    EXPECT_TRUE(world.GetSystem<PhysicsWorld>().triggerPairs().empty());
}

TEST_F(PhysicsTest, CallbackDeactivatingOrDeletingAnObjectIsSafe) {
    // The ball removes the mine while being told about it, with 'later' still due. Either
    // way the ball hears the mine leave exactly once and the mine, gone, hears nothing; a
    // deactivated mine's exit waits for the callbacks already due, a deleted one's cannot.
    struct Case {
        const char* name;
        std::function<void(World&, GameObject*)> remove;
        // What the ball hears over two steps, in order. Only the ball's side is listed; the mine's
        // silence is checked separately.
        std::vector<std::pair<std::string, std::string>> ballHears;  // event, other
    };
    // Both cases agree on the events and differ in where the mine's Exit falls: after "later" has
    // had its Enter when the mine is deactivated, before it when the mine is deleted. The closing
    // Stay from "later" is step 2.
    const Case cases[] = {
        {"deactivate",
         [](World&, GameObject* g) { g->SetActive(false); },
         {{"Enter", "mine"}, {"Enter", "later"}, {"Exit", "mine"}, {"Stay", "later"}}},
        {"delete at once",
         [](World& w, GameObject* g) { w.DestroyImmediate(g); },
         {{"Enter", "mine"}, {"Exit", "mine"}, {"Enter", "later"}, {"Stay", "later"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log.clear();
        GameObject* ball = Sphere("ball", {0, 0, 0}, 0.5f, false, true);
        Ref<GameObject> mine(Sphere("mine", {0.2f, 0, 0}, 0.5f, true, false));
        GameObject* later = Sphere("later", {-0.2f, 0, 0}, 0.5f, true, false);
        // Captures this iteration's locals by reference, so the ball carrying the hook has to be
        // gone before the iteration ends; the Destroy and Step at the bottom see to that.
        ball->GetComponent<TriggerRecorder>()->hook = [&](const std::string& event, Collider* other) {
            if (event == "Enter" && other->gameObject == mine.get()) c.remove(world, mine.get());
        };
        Step(2);
        std::vector<std::pair<std::string, std::string>> heard;
        for (const Record& r : LogOf("ball")) heard.emplace_back(r.event, r.other);
        EXPECT_EQ(heard, c.ballHears);
        // The ball is older and is told first, so the mine is removed before its own turn comes
        // and never gets its Enter.
        EXPECT_TRUE(LogOf("mine").empty());
        world.Destroy(ball);
        world.Destroy(later);
        // A deactivated mine still exists and has to be destroyed, while a deleted one has already
        // emptied the Ref.
        if (mine) world.Destroy(mine.get());
        Step();
    }
}

TEST_F(PhysicsTest, ASideThatLeavesInItsEnterStillLetsTheOtherHearTheContact) {
    // The bullet is older than the enemy, so it is told first, and vanishes on the hit; the
    // enemy must still hear it (that is how it takes the damage), then hear it leave.
    GameObject* bullet = Sphere("bullet", {0, 0, 0}, 0.3f, true, false);
    // The enemy supplies the body for the pair, since the bullet is a trigger without one.
    Sphere("enemy", {0.2f, 0, 0}, 0.5f, true, true);
    bullet->GetComponent<TriggerRecorder>()->hook = [&](const std::string& event, Collider*) {
        // Here the side being told removes itself, unlike the mine, which is removed by its
        // partner. The contact has already been delivered to one side, so the other is still owed
        // its Enter.
        if (event == "Enter") bullet->SetActive(false);
    };
    Step(2);
    std::vector<std::pair<std::string, std::string>> heard;
    for (const Record& r : LogOf("enemy")) heard.emplace_back(r.event, r.other);
    const std::vector<std::pair<std::string, std::string>> expected{{"Enter", "bullet"}, {"Exit", "bullet"}};
    EXPECT_EQ(heard, expected);
    // The one record is the bullet's own Enter; a side that has left gets no Exit.
    EXPECT_EQ(LogOf("bullet").size(), 1u);
}

// ---------------------------------------------------------------------------------------------
// Shapes

struct ShapeSpec {
    // Has no default, so every table row must start with a type. The remaining members default to
    // an unrotated, unscaled unit shape at the origin, and a row may stop after the last one it
    // needs.
    ShapeType type;
    glm::vec3 position{0.0f};
    glm::vec3 euler{0.0f};  // degrees
    glm::vec3 scale{1.0f};
    glm::vec3 size{1.0f};  // box size, or the radius in x for a sphere
    glm::vec3 center{0.0f};
};

// Builds the shape from real components, so the tests also cover the path from transform and
// collider settings to worldShape. The object has no parent, which makes its local scale its whole
// scale.
Collider* Make(World& world, const ShapeSpec& spec) {
    GameObject* go = world.CreateGameObject("shape");
    go->transform->SetPosition(spec.position);
    go->transform->SetRotation(Mathf::Euler(spec.euler));
    go->transform->SetLocalScale(spec.scale);
    Collider* collider = nullptr;
    if (spec.type == ShapeType::Box) {
        auto* box = go->AddComponent<BoxCollider>();
        box->size = spec.size;
        collider = box;
    } else {
        auto* sphere = go->AddComponent<SphereCollider>();
        sphere->radius = spec.size.x;
        collider = sphere;
    }
    // Set through the base pointer, since the offset belongs to Collider and means the same for
    // both shapes.
    collider->center = spec.center;
    return collider;
}

struct OverlapCase {
    const char* name;
    ShapeSpec a;
    ShapeSpec b;
    bool overlaps;
};

void ExpectOverlaps(const std::vector<OverlapCase>& cases) {
    for (const OverlapCase& c : cases) {
        // A fresh world for each case keeps the shapes of earlier rows out of it.
        World world;
        WorldShape a = Make(world, c.a)->worldShape();
        WorldShape b = Make(world, c.b)->worldShape();
        EXPECT_EQ(Overlap(a, b), c.overlaps) << c.name;
        // Sphere against box and box against sphere may be handled by different code, so the
        // answer is checked in both orders.
        EXPECT_EQ(Overlap(b, a), c.overlaps) << c.name << " (swapped)";
        // Bounds are only required to overlap when the shapes do. The other direction may differ:
        // a sphere near a box corner can share its bounds without touching it, and the exact test
        // then rejects the pair.
        if (c.overlaps) {
            EXPECT_TRUE(a.Bounds().Overlaps(b.Bounds())) << c.name << ": bounds must contain the shape";
        }
    }
}

constexpr ShapeType kBox = ShapeType::Box;
constexpr ShapeType kSphere = ShapeType::Sphere;

TEST(PhysicsShapes, SphereAgainstOrientedBox) {
    const ShapeSpec unitBox{kBox};
    // Spreads the radius over the three size components, of which Make reads only x.
    auto sphere = [](glm::vec3 p, float r, glm::vec3 scale = glm::vec3(1.0f)) {
        return ShapeSpec{kSphere, p, {}, scale, glm::vec3(r)};
    };
    // Each pair of rows brackets a limit. The unit box ends at 0.5, so a centre at 0.8 needs a
    // radius of 0.3. From the corner the gap is 0.3 * sqrt(3) = 0.52. Turned 45 degrees, the edge
    // reaches 0.707, and 0.9 - 0.2 = 0.7 is just inside. Scaled by 4 the face is at 2, again 0.3
    // from the centre at 2.3. A radius of 0.5 scaled by 3 becomes 1.5, so at 1.9 the sphere comes
    // down to 0.4.
    ExpectOverlaps({
        {"near a face", unitBox, sphere({0.8f, 0, 0}, 0.31f), true},
        {"short of a face", unitBox, sphere({0.8f, 0, 0}, 0.29f), false},
        {"reaching a corner", unitBox, sphere({0.8f, 0.8f, 0.8f}, 0.53f), true},
        {"inside the corner's bounds only", unitBox, sphere({0.8f, 0.8f, 0.8f}, 0.51f), false},
        {"centre inside", unitBox, sphere({0.1f, 0.2f, 0}, 0.01f), true},
        {"edge of a box turned 45", {kBox, {}, {0, 45, 0}}, sphere({0.9f, 0, 0}, 0.2f), true},
        {"past the edge of a box turned 45", {kBox, {}, {0, 45, 0}}, sphere({0.95f, 0, 0}, 0.2f), false},
        {"box stretched by scale", {kBox, {}, {}, {4, 1, 1}}, sphere({2.3f, 0, 0}, 0.31f), true},
        {"short of a stretched box", {kBox, {}, {}, {4, 1, 1}}, sphere({2.3f, 0, 0}, 0.29f), false},
        {"box centre offset",
         {kBox, {}, {}, {1, 1, 1}, {1, 1, 1}, {1, 0, 0}},
         sphere({1.8f, 0, 0}, 0.31f),
         true},
        {"sphere grown by its largest scale", unitBox, sphere({0, 1.9f, 0}, 0.5f, {1, 3, 1}), true},
        {"sphere grown but not enough", unitBox, sphere({0, 2.1f, 0}, 0.5f, {1, 3, 1}), false},
    });
}

TEST(PhysicsShapes, BoxAgainstRotatedBox) {
    const ShapeSpec unitBox{kBox};
    auto box = [](glm::vec3 p, glm::vec3 euler) { return ShapeSpec{kBox, p, euler}; };
    // The limits are sums of the two reaches along x: 0.5 + 0.5 = 1 for aligned boxes, 0.5 + 0.707
    // = 1.207 for the diamond, 0.5 + 0.8365 = 1.3365 for the tilted box and 0.707 + 0.707 = 1.414
    // for the crossed edges. Each pair of rows lies just on either side of its limit.
    ExpectOverlaps({
        {"aligned, just overlapping", unitBox, box({0.99f, 0, 0}, {}), true},
        {"aligned, just apart", unitBox, box({1.01f, 0, 0}, {}), false},
        {"diamond corner reaching in", unitBox, box({1.2f, 0, 0}, {0, 45, 0}), true},
        {"diamond corner short", unitBox, box({1.25f, 0, 0}, {0, 45, 0}), false},
        // Tilted on two axes, the box reaches 0.8365 along x; at 1.3 its corner is inside.
        {"tilted on two axes, corner inside", unitBox, box({1.3f, 0, 0}, {30, 45, 0}), true},
        {"tilted on two axes, apart", unitBox, box({1.36f, 0, 0}, {30, 45, 0}), false},
        // Two crossed ridges: A's edge runs along z, B's along y. Only the cross product of
        // those edges (the x axis) separates them; the face normals all overlap.
        {"crossed edges touching", box({}, {0, 0, 45}), box({1.38f, 0, 0}, {0, 45, 0}), true},
        {"crossed edges apart", box({}, {0, 0, 45}), box({1.45f, 0, 0}, {0, 45, 0}), false},
    });
}

TEST(PhysicsShapes, ChildBoxFollowsParentRotation) {
    // A long thin bar, turned upright by its parent; a box above the origin touches it only
    // if the parent's rotation is applied.
    World world;
    GameObject* parent = world.CreateGameObject("parent");
    parent->transform->SetRotation(Mathf::Euler(0, 0, 90));
    GameObject* bar = world.CreateGameObject("bar", parent->transform);
    // The bar itself has no rotation. Turned by its parent it spans 1.5 m up and down and only 0.1
    // m to each side; unturned, the two expectations below would swap.
    bar->AddComponent<BoxCollider>()->size = {3, 0.2f, 0.2f};
    WorldShape barShape = bar->GetComponent<Collider>()->worldShape();
    // Covers y from 0.7 to 1.7, which the upright bar reaches; the box beside it covers the same
    // range along x, which the bar does not.
    WorldShape above = Make(world, {kBox, {0, 1.2f, 0}})->worldShape();
    WorldShape beside = Make(world, {kBox, {1.2f, 0, 0}})->worldShape();
    EXPECT_TRUE(Overlap(barShape, above));
    EXPECT_FALSE(Overlap(barShape, beside));
}

// ---------------------------------------------------------------------------------------------
// Integration

TEST_F(PhysicsTest, ForceModesChangeVelocityByTheirRule) {
    // A 10 N push along x on a 2 kg body, then one 0.02 s step.
    struct Case {
        ForceMode mode;
        // Separates modes that change the velocity inside AddForce from modes that are stored
        // until the step. The first two are still zero at this point.
        float velocityBeforeStep;  // impulses act at once
        float velocityAfterStep;
    };
    // Force divides by mass and multiplies by the step, 10 / 2 * 0.02 = 0.1. Acceleration skips
    // the mass and gives 0.2. Impulse divides by mass only and gives 5, and VelocityChange uses
    // neither and gives 10.
    const Case cases[] = {
        {ForceMode::Force, 0.0f, 10.0f / 2 * 0.02f},
        {ForceMode::Acceleration, 0.0f, 10.0f * 0.02f},
        {ForceMode::Impulse, 5.0f, 5.0f},
        {ForceMode::VelocityChange, 10.0f, 10.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        GameObject* go = world.CreateGameObject("body");
        auto* body = go->AddComponent<Rigidbody>();
        body->mass = 2.0f;
        body->AddForce({10, 0, 0}, c.mode);
        EXPECT_FLOAT_EQ(body->velocity.x, c.velocityBeforeStep);
        Step();
        EXPECT_FLOAT_EQ(body->velocity.x, c.velocityAfterStep);
        // The velocity is updated before the position: a Force of 10 N moves the body 0.1 * 0.02 =
        // 0.002 m in this first step. Moving by the old velocity would leave it at 0.
        EXPECT_FLOAT_EQ(go->transform->position().x, c.velocityAfterStep * 0.02f)
            << "moved by the new velocity";
        // With no new push the stored force must be empty by now; were it kept, the Force case
        // would reach 0.2 here.
        Step();
        EXPECT_FLOAT_EQ(body->velocity.x, c.velocityAfterStep) << "a force lasts one step only";
        world.Destroy(go);
    }
}

TEST_F(PhysicsTest, DragGravityAndKinematicBodies) {
    auto* dragged = world.CreateGameObject("dragged")->AddComponent<Rigidbody>();
    dragged->velocity = {10, 0, 0};
    dragged->drag = 1.0f;
    auto* falling = world.CreateGameObject("falling")->AddComponent<Rigidbody>();
    falling->useGravity = true;
    auto* floating = world.CreateGameObject("floating")->AddComponent<Rigidbody>();
    auto* kinematic = world.CreateGameObject("kinematic")->AddComponent<Rigidbody>();
    kinematic->isKinematic = true;
    kinematic->velocity = {1, 0, 0};
    // Impulse normally acts at once, so a body that failed to ignore it would show a changed
    // velocity.
    kinematic->AddForce({100, 0, 0}, ForceMode::Impulse);
    kinematic->MovePosition({3, 0, 0});
    EXPECT_EQ(kinematic->position(), glm::vec3(0.0f)) << "the move waits for the step";
    Step();
    // Drag divides by 1 + drag * step, giving about 9.804. Multiplying by 1 - drag * step would
    // give 9.8, which this comparison tells apart.
    EXPECT_FLOAT_EQ(dragged->velocity.x, 10.0f / 1.02f);
    EXPECT_FLOAT_EQ(falling->velocity.y, -9.81f * 0.02f);
    EXPECT_EQ(floating->position(), glm::vec3(0.0f)) << "the arena is flat: no gravity unless asked";
    EXPECT_EQ(kinematic->velocity, glm::vec3(1, 0, 0)) << "kinematic bodies ignore forces";
    // Exactly 3 and not 3.02: the velocity of 1 m/s is kept but does not move a kinematic body.
    EXPECT_EQ(kinematic->position(), glm::vec3(3, 0, 0));
}

TEST_F(PhysicsTest, ReactivatedBodyStartsStillWhateverItCarriedIntoThePool) {
    // A pooled enemy is pushed in the step it dies and put away before that step integrates.
    GameObject* go = world.CreateGameObject("body");
    auto* body = go->AddComponent<Rigidbody>();
    body->velocity = {2, 0, 0};
    body->angularVelocity = {0, 1, 0};
    // No step runs between this push and the deactivation, so the force is still stored when the
    // body is put away.
    body->AddForce({30, 0, 0});
    go->SetActive(false);
    go->transform->SetPosition({5, 0, 5});
    go->SetActive(true);
    // Checked before any step, so the velocities must be cleared by the deactivation or activation
    // itself.
    EXPECT_EQ(body->velocity, glm::vec3(0.0f));
    EXPECT_EQ(body->angularVelocity, glm::vec3(0.0f));
    // A leftover force would set the body moving in the first of these steps, and the exact
    // comparison would catch even a small drift.
    Step(10);
    EXPECT_EQ(go->transform->position(), glm::vec3(5, 0, 5)) << "no force left over from before";
    body->AddForce({30, 0, 0});
    Step();
    EXPECT_GT(go->transform->position().x, 5.0f) << "a push after activation still acts";
}

// ---------------------------------------------------------------------------------------------
// Queries

TEST_F(PhysicsTest, OverlapSphereAndRaycastRespectLayersAndTriggers) {
    // Along z the zone covers 1.5 to 2.5, the box 4.5 to 5.5 and the ball 9 to 11, so a ray from
    // the origin meets them in that order. No step runs in this test, so the queries must see
    // colliders added since the last one.
    GameObject* nearBox = Box("nearBox", {0, 0, 5}, glm::vec3(1.0f), false, false);
    GameObject* farBall = Sphere("farBall", {0, 0, 10}, 1.0f, false, false);
    GameObject* zone = Sphere("zone", {0, 0, 2}, 0.5f, true, false);
    farBall->layer = 3;

    RaycastHit hit;
    // The direction has length 2 but the distance comes back as 1.5 m, so it is measured in world
    // units and not in multiples of the vector given.
    ASSERT_TRUE(world.GetSystem<PhysicsWorld>().Raycast({0, 0, 0}, {0, 0, 2}, 100, hit));
    EXPECT_EQ(hit.collider->gameObject, zone);
    EXPECT_FLOAT_EQ(hit.distance, 1.5f);
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 100, hit, kAllLayers, QueryTriggers::Ignore));
    EXPECT_EQ(hit.collider->gameObject, nearBox);
    EXPECT_FLOAT_EQ(hit.distance, 4.5f);
    EXPECT_EQ(hit.normal, glm::vec3(0, 0, -1));
    EXPECT_EQ(hit.point, glm::vec3(0, 0, 4.5f));
    // The mask has one bit per layer. With only bit 3 set, the ray passes the zone and the box and
    // reaches the ball.
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 100, hit, 1u << 3));
    EXPECT_EQ(hit.collider->gameObject, farBall);
    // The ball's near surface is at z = 9, just out of range.
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 8.9f, hit, 1u << 3)) << "beyond maxDistance";
    EXPECT_FALSE(Physics::Raycast({0, 0, 5}, {0, 0, -1}, 1.0f, hit, kAllLayers, QueryTriggers::Ignore))
        << "a ray from inside a box ignores that box";
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 0}, 100, hit)) << "no direction, no hit";

    auto names = [](const std::vector<Collider*>& colliders) {
        std::vector<std::string> out;
        for (Collider* c : colliders) out.push_back(c->gameObject->name);
        return out;
    };
    // The query covers z from 2.4 to 4.6 and so reaches 0.1 m into both the zone and the box. The
    // box comes first because it was registered first.
    EXPECT_EQ(names(Physics::OverlapSphere({0, 0, 3.5f}, 1.1f)),
              (std::vector<std::string>{"nearBox", "zone"}));
    EXPECT_EQ(names(Physics::OverlapSphere({0, 0, 3.5f}, 1.1f, kAllLayers, QueryTriggers::Ignore)),
              (std::vector<std::string>{"nearBox"}));
    // From 4.9 to 9.1 the query reaches both the box and the ball, and the inverted mask drops the
    // ball's layer.
    EXPECT_EQ(names(Physics::OverlapSphere({0, 0, 7}, 2.1f, ~(1u << 3))),
              (std::vector<std::string>{"nearBox"}));
    zone->SetActive(false);
    EXPECT_TRUE(Physics::OverlapSphere({0, 0, 2}, 0.1f).empty()) << "inactive colliders are not found";
}

// ---------------------------------------------------------------------------------------------
// Broadphase

std::vector<Aabb> RandomBounds(int count, float spread, float height, float minSize, float maxSize) {
    // Centres are spread widely in x and z and by height in y, like objects on a floor. A spread
    // and sizes of zero give identical points, which still count as overlapping.
    std::vector<Aabb> out;
    for (int i = 0; i < count; ++i) {
        glm::vec3 c(Random::Range(-spread, spread), Random::Range(-height, height),
                    Random::Range(-spread, spread));
        glm::vec3 h(Random::Range(minSize, maxSize), Random::Range(minSize, maxSize),
                    Random::Range(minSize, maxSize));
        // The random extent is a full size, so half goes to each side of the centre.
        out.push_back({c - h * 0.5f, c + h * 0.5f});
    }
    return out;
}

TEST(PhysicsBroadphase, GridFindsTheSamePairsAsAllPairs) {
    // A fixed seed repeats the same boxes on each run, so a failure can be reproduced.
    Random::InitState(7);
    struct Case {
        const char* name;
        int count;
        float spread, height, minSize, maxSize;
        int giants;  // bounds spanning the arena, many cells wide
    };
    const Case cases[] = {
        {"sparse", 400, 50, 2, 0.2f, 2, 0},
        {"crowded", 400, 5, 2, 0.2f, 2, 0},
        {"a crowd on one floor", 400, 20, 0, 0.3f, 2, 0},
        {"mixed sizes with giants", 300, 30, 2, 0.05f, 6, 4},
        {"all at one point", 50, 0, 0, 0, 0, 0},
        {"far from the origin", 200, 1e5f, 2, 1, 5000, 0},
    };
    // Four layers: 1 ignores itself, 2 and 3 ignore each other, all other pairs meet.
    uint32_t collides[32];
    // Bit j of row i says whether layers i and j meet. Ignoring 2 against 3 takes two edits
    // because both rows must agree; a layer ignoring itself needs only one.
    std::fill(std::begin(collides), std::end(collides), ~0u);
    collides[1] &= ~(1u << 1);
    collides[2] &= ~(1u << 3);
    collides[3] &= ~(1u << 2);
    // Shared by all cases on purpose: anything left in the grid from one set of boxes would show
    // up as wrong pairs in the next.
    GridBroadphase grid;
    std::vector<IndexPair> fromGrid, fromAll;
    for (const Case& c : cases) {
        std::vector<Aabb> bounds = RandomBounds(c.count, c.spread, c.height, c.minSize, c.maxSize);
        // Giants are added last, with sizes of 60 to 90 against at most 6 for the other boxes in
        // that case.
        for (int g = 0; g < c.giants; ++g) bounds.push_back(RandomBounds(1, c.spread, c.height, 60, 90)[0]);
        grid.FindPairs(bounds, fromGrid);
        FindPairsBruteForce(bounds, fromAll);
        // The grid may find pairs in any order, so its list is sorted. The brute-force list is
        // compared as it comes and therefore has to be in ascending order already.
        std::sort(fromGrid.begin(), fromGrid.end());
        EXPECT_EQ(fromGrid, fromAll) << c.name;
        EXPECT_FALSE(fromAll.empty()) << c.name << ": the case should have contacts to find";
        if (c.giants > 0) {
            EXPECT_GE(grid.oversizeCount(), static_cast<size_t>(c.giants)) << c.name;
        }

        // The same boxes spread over the layers, giants included.
        std::vector<uint8_t> layers(bounds.size());
        // The upper end of an integer Range is exclusive, so layers run from 0 to 3.
        for (uint8_t& layer : layers) layer = static_cast<uint8_t>(Random::Range(0, 4));
        grid.FindPairs(bounds, fromGrid, layers, collides);
        EXPECT_FALSE(grid.holdsEveryBox())
            << c.name << ": layer 1 meets only others, so it looks into their cells";
        // Reuses the full list and drops what the matrix forbids: for layers 2 and 3, bit 3 of row
        // 2 is clear and the pair goes. Looking up one direction is enough because the matrix is
        // symmetric, and erasing keeps the list sorted.
        std::erase_if(fromAll,
                      [&](const IndexPair& p) { return ((collides[layers[p.a]] >> layers[p.b]) & 1u) == 0; });
        std::sort(fromGrid.begin(), fromGrid.end());
        EXPECT_EQ(fromGrid, fromAll) << c.name << " on layers";
    }
}

TEST(PhysicsBroadphase, TriggerPairsMatchAllPairsOverSteps) {
    // A few hundred moving, spinning spheres and boxes of varied sizes, all triggers with
    // bodies: after every step the reported pairs must be exactly the exact-overlap pairs.
    Random::InitState(42);
    World world;
    std::vector<Collider*> colliders;
    for (int i = 0; i < 300; ++i) {
        GameObject* go = world.CreateGameObject("body" + std::to_string(i));
        go->transform->SetPosition(
            {Random::Range(-20.0f, 20.0f), Random::Range(-1.0f, 1.0f), Random::Range(-20.0f, 20.0f)});
        go->transform->SetRotation(Mathf::Euler(Random::Range(0.0f, 360.0f), Random::Range(0.0f, 360.0f), 0));
        auto* body = go->AddComponent<Rigidbody>();
        body->velocity = glm::vec3(Random::Range(-8.0f, 8.0f), 0, Random::Range(-8.0f, 8.0f));
        body->angularVelocity = glm::vec3(0, Random::Range(-3.0f, 3.0f), 0);
        Collider* collider = nullptr;
        if (i % 2 == 0) {
            auto* sphere = go->AddComponent<SphereCollider>();
            // Every fiftieth body may be a sphere of up to 8 m radius, mixing a few large shapes
            // among the small ones; multiples of 50 are even, so they are always spheres.
            sphere->radius = Random::Range(0.2f, i % 50 == 0 ? 8.0f : 1.5f);
            collider = sphere;
        } else {
            auto* box = go->AddComponent<BoxCollider>();
            box->size = {Random::Range(0.2f, 3.0f), Random::Range(0.2f, 3.0f), Random::Range(0.2f, 3.0f)};
            collider = box;
        }
        // With a trigger and a body on each object the reporting rule is met for every pair, so
        // the reported set must equal the overlapping set.
        collider->isTrigger = true;
        colliders.push_back(collider);
    }
    auto& physics = world.GetSystem<PhysicsWorld>();
    size_t totalPairs = 0;
    for (int step = 0; step < 10; ++step) {
        world.Tick(world.time().fixedDeltaTime);
        std::vector<std::pair<Collider*, Collider*>> expected, actual;
        // Tests the transforms as the Tick left them, so the results agree only if the step looks
        // for pairs after moving the bodies.
        for (size_t i = 0; i < colliders.size(); ++i)
            for (size_t j = i + 1; j < colliders.size(); ++j)
                if (Overlap(colliders[i]->worldShape(), colliders[j]->worldShape()))
                    expected.emplace_back(colliders[i], colliders[j]);  // created in registration order
        for (const TriggerPair& p : physics.triggerPairs()) actual.emplace_back(p.a, p.b);
        // Which pairs exist is in question here and not their order, so both lists are sorted. The
        // order within a pair does count: a must be the earlier collider.
        std::sort(expected.begin(), expected.end());
        std::sort(actual.begin(), actual.end());
        ASSERT_EQ(actual, expected) << "step " << step;
        totalPairs += actual.size();
    }
    EXPECT_GT(totalPairs, 100u) << "the scene should be busy enough to mean something";
}

TEST_F(PhysicsTest, LayersThatIgnoreEachOtherNeverPair) {
    constexpr int kBullet = 8, kEnemy = 9;
    auto& physics = world.GetSystem<PhysicsWorld>();
    physics.IgnoreLayerCollision(kBullet, kBullet);
    physics.IgnoreLayerCollision(kEnemy, kEnemy);
    EXPECT_TRUE(physics.GetIgnoreLayerCollision(kEnemy, kEnemy));
    EXPECT_FALSE(physics.GetIgnoreLayerCollision(kBullet, kEnemy));
    GameObject* b1 = Sphere("b1", {0, 0, 0}, 1, true, true);
    GameObject* b2 = Sphere("b2", {0.5f, 0, 0}, 1, true, true);
    GameObject* e1 = Sphere("e1", {0, 0, 0.5f}, 1, true, true);
    GameObject* e2 = Sphere("e2", {0.5f, 0, 0.5f}, 1, true, true);
    // Layers are assigned after the colliders were added, and the first step must already use
    // them.
    b1->layer = b2->layer = kBullet;
    e1->layer = e2->layer = kEnemy;
    Step();
    // Two bullets times two enemies makes four. All four spheres overlap one another, so without
    // the matrix there would be six pairs.
    EXPECT_EQ(physics.triggerPairs().size(), 4u) << "only bullet-enemy pairs";
    // The names start with b or e, so differing first letters mean that a bullet met an enemy.
    for (const Record& r : log) EXPECT_NE(r.receiver[0], r.other[0]) << r;
    // Ignoring a pair that overlaps ends it like a separation.
    log.clear();
    physics.IgnoreLayerCollision(kBullet, kEnemy);
    Step();
    EXPECT_TRUE(physics.triggerPairs().empty());
    // Four pairs end and each side of each pair hears it, which makes eight exits.
    EXPECT_EQ(log.size(), 8u);
    for (const Record& r : log) EXPECT_EQ(r.event, "Exit") << r;
}

TEST(PhysicsBroadphase, LayerMatrixPairsAndGridQueriesMatchAllPairs) {
    // A busy arena of bullets, enemies and the gunner: after every step the pairs are the
    // exact overlaps the matrix allows, and the grid's sphere and ray queries find what a
    // test of every collider finds, colliders that joined or left since the step included.
    // With a far outpost the occupied cells lie too far apart for an array over them, and the
    // grid hashes them instead.
    for (bool outpost : {false, true}) {
        SCOPED_TRACE(outpost ? "with a far outpost" : "arena only");
        Random::InitState(11);
        World world;
        auto& physics = world.GetSystem<PhysicsWorld>();
        const int layers[] = {8, 9, 10};
        // Leaves three kinds of pair that meet: 8 with 9, 9 with 10, and 10 with itself.
        physics.IgnoreLayerCollision(8, 8);
        physics.IgnoreLayerCollision(9, 9);
        physics.IgnoreLayerCollision(8, 10);
        std::vector<Collider*> colliders;
        // The index settles layer, shape and name, and the seeded generator settles the rest.
        // Later additions pass the current count, so names stay distinct.
        auto add = [&](int i) {
            GameObject* go = world.CreateGameObject("c" + std::to_string(i));
            go->layer = layers[i % 3];
            go->transform->SetPosition({Random::Range(-15.0f, 15.0f), 0, Random::Range(-15.0f, 15.0f)});
            auto* body = go->AddComponent<Rigidbody>();
            body->velocity = glm::vec3(Random::Range(-6.0f, 6.0f), 0, Random::Range(-6.0f, 6.0f));
            Collider* c = nullptr;
            if (i % 4 == 3) {
                auto* box = go->AddComponent<BoxCollider>();
                box->size = glm::vec3(Random::Range(0.3f, 2.0f));
                c = box;
            } else {
                auto* sphere = go->AddComponent<SphereCollider>();
                // Every sixtieth collider may have a radius of up to 20 m, more than the arena's
                // half width, to bring in shapes that cover many cells.
                sphere->radius = Random::Range(0.1f, i % 60 == 0 ? 20.0f : 1.0f);
                c = sphere;
            }
            c->isTrigger = true;
            colliders.push_back(c);
        };
        for (int i = 0; i < 300; ++i) add(i);
        if (outpost) {
            GameObject* far = world.CreateGameObject("outpost");
            far->transform->SetPosition({4000, 0, 4000});
            // Has neither a trigger nor a body and is far out of reach of the others, so it
            // changes the layout of the grid without adding a pair.
            colliders.push_back(far->AddComponent<SphereCollider>());
        }

        // Repeats the query's conditions by hand for each collider: active, on a layer in the
        // mask, and exactly overlapping.
        auto bruteSphere = [&](glm::vec3 center, float radius, uint32_t mask) {
            WorldShape q;
            q.type = ShapeType::Sphere;
            q.sphere = {center, radius};
            std::vector<Collider*> out;
            for (Collider* c : colliders)
                if (c->isActiveAndEnabled() && ((mask >> c->gameObject->layer) & 1u) &&
                    Overlap(q, c->worldShape()))
                    out.push_back(c);
            return out;  // registration order: the order they were created in
        };
        auto bruteRay = [&](glm::vec3 origin, glm::vec3 dir, float maxDistance) -> Collider* {
            Collider* best = nullptr;
            float bestDistance = maxDistance;
            for (Collider* c : colliders) {
                RayHitInfo info;
                // The first hit is taken at any distance up to maxDistance. After that a hit must
                // be strictly nearer, so on a tie the collider created earlier wins. Passing
                // bestDistance as the limit lets farther shapes be rejected early.
                if (c->isActiveAndEnabled() && Raycast(c->worldShape(), origin, dir, bestDistance, info) &&
                    (!best || info.distance < bestDistance)) {
                    best = c;
                    bestDistance = info.distance;
                }
            }
            return best;
        };
        // Returns void because the ASSERT macros require it. A failure leaves only this lambda,
        // and the step loop carries on.
        auto checkQueries = [&](const char* when, int step) {
            for (int q = 0; q < 40; ++q) {
                glm::vec3 center(Random::Range(-18.0f, 18.0f), 0, Random::Range(-18.0f, 18.0f));
                // The first query is wider than the arena, to cover the case of very many cells;
                // the others are local.
                float radius = q == 0 ? 40.0f : Random::Range(0.5f, 5.0f);
                // Even queries look only at layer 9 and odd ones at all layers.
                uint32_t mask = q % 2 ? kAllLayers : (1u << 9);
                // Compared without sorting, so the result must come in creation order even for
                // colliders that left and came back.
                ASSERT_EQ(physics.OverlapSphere(center, radius, mask), bruteSphere(center, radius, mask))
                    << when << " step " << step << " query " << q;
                float angle = Random::Range(0.0f, 6.283f);
                glm::vec3 dir(std::cos(angle), 0, std::sin(angle));
                // Every third ray is short, so rays that end before reaching anything are tested
                // along with long ones.
                float length = q % 3 ? 50.0f : Random::Range(1.0f, 6.0f);
                RaycastHit hit;
                Collider* expected = bruteRay(center, dir, length);
                bool found = physics.Raycast(center, dir, length, hit);
                // The hit is read only when the query reports one; a miss on both sides compares
                // null with null.
                ASSERT_EQ(found ? hit.collider : nullptr, expected)
                    << when << " step " << step << " ray " << q;
            }
        };

        size_t pairs = 0;
        for (int step = 0; step < 8; ++step) {
            world.Tick(world.time().fixedDeltaTime);
            std::vector<std::pair<Collider*, Collider*>> expected, actual;
            for (size_t i = 0; i < colliders.size(); ++i)
                for (size_t j = i + 1; j < colliders.size(); ++j) {
                    Collider* a = colliders[i];
                    Collider* b = colliders[j];
                    // Objects switched off between steps stay in the list, since they may be
                    // switched on again, and must not appear in any pair.
                    if (!a->isActiveAndEnabled() || !b->isActiveAndEnabled()) continue;
                    if (physics.GetIgnoreLayerCollision(a->gameObject->layer, b->gameObject->layer)) continue;
                    if (Overlap(a->worldShape(), b->worldShape())) expected.emplace_back(a, b);
                }
            for (const TriggerPair& p : physics.triggerPairs()) actual.emplace_back(p.a, p.b);
            std::sort(expected.begin(), expected.end());
            std::sort(actual.begin(), actual.end());
            ASSERT_EQ(actual, expected) << "step " << step;
            pairs += actual.size();
            checkQueries("after the step", step);
            // Between steps: some leave physics, some come back, new ones join.
            for (int k = 0; k < 10; ++k) {
                Collider* c =
                    colliders[static_cast<size_t>(Random::Range(0, static_cast<int>(colliders.size())))];
                // Toggles instead of only deactivating, so some of the picks bring colliders back.
                // The same one may be picked twice and end up as it was.
                c->gameObject->SetActive(!c->gameObject->activeSelf());
            }
            add(static_cast<int>(colliders.size()));
            // No step has run since the changes, so the queries must leave out the colliders just
            // switched off and find those just added or switched on.
            checkQueries("between steps", step);
        }
        // Makes sure that the comparisons above were not passing on empty lists.
        EXPECT_GT(pairs, 100u);
    }
}

}  // namespace
}  // namespace engine
