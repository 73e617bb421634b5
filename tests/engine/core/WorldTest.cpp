// The frame loop and object lifecycle: callback order, activation, deferred destruction,
// handles, construction batches, time scale and the fixed step.
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <glm/gtc/matrix_transform.hpp>
#include <limits>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/math/Mathf.h"

using namespace engine;

namespace {

// Drives a World by hand and checks what a frame does to objects, components, transforms and
// systems. Components such as Recorder append a line per callback to g_calls, and the tests
// compare the list, so order, repeats and omissions show. The list is global and outlives each
// world; the fixture empties it before a test, and tests clear it again to look at one stretch
// only. Later tests compare transforms with glm's results, some of them bit for bit.
std::vector<std::string> g_calls;

// The tag goes in front of each callback's name, so several recorders can be told apart; with the
// empty default the line is the bare name, which the fixed-step tests count.
class Recorder : public Component {
  public:
    std::string tag;
    explicit Recorder(std::string t = "") : tag(std::move(t)) {}
    void Awake() override { g_calls.push_back(tag + "Awake"); }
    void OnEnable() override { g_calls.push_back(tag + "OnEnable"); }
    void Start() override { g_calls.push_back(tag + "Start"); }
    void FixedUpdate() override { g_calls.push_back(tag + "FixedUpdate"); }
    void Update() override { g_calls.push_back(tag + "Update"); }
    void LateUpdate() override { g_calls.push_back(tag + "LateUpdate"); }
    void OnDisable() override { g_calls.push_back(tag + "OnDisable"); }
    void OnDestroy() override { g_calls.push_back(tag + "OnDestroy"); }
};

class WorldTest : public ::testing::Test {
  protected:
    void SetUp() override { g_calls.clear(); }
    World world;
};

using Calls = std::vector<std::string>;

TEST_F(WorldTest, LifecycleRunsInTheDocumentedOrder) {
    GameObject* go = world.CreateGameObject("a");
    go->AddComponent<Recorder>();
    EXPECT_EQ(g_calls, (Calls{"Awake", "OnEnable"})) << "Awake and OnEnable run at creation";
    g_calls.clear();
    world.Tick(0.02);  // exactly one fixed step
    EXPECT_EQ(g_calls, (Calls{"Start", "FixedUpdate", "Update", "LateUpdate"}));
    g_calls.clear();
    // Both calls act at once, so OnDisable and OnEnable are logged before the tick, and Start,
    // which has already run, stays away.
    go->SetActive(false);
    go->SetActive(true);
    world.Tick(0.01);  // no fixed step in this frame
    EXPECT_EQ(g_calls, (Calls{"OnDisable", "OnEnable", "Update", "LateUpdate"})) << "Start runs only once";
    g_calls.clear();
    world.Destroy(go);
    EXPECT_TRUE(g_calls.empty()) << "destruction waits for the end of the frame";
    world.Tick(0.01);
    EXPECT_EQ(g_calls, (Calls{"OnDisable", "OnDestroy"})) << "an object being destroyed gets no more updates";
}

// The order is that of the components, not of objects or names: b's second component comes after
// a's. Each callback also goes through the whole list before the next kind begins.
TEST_F(WorldTest, ComponentsRunInCreationOrder) {
    GameObject* b = world.CreateGameObject("b");
    GameObject* a = world.CreateGameObject("a");
    b->AddComponent<Recorder>("b");
    a->AddComponent<Recorder>("a");
    b->AddComponent<Recorder>("c");
    g_calls.clear();
    world.Tick(0.01);
    EXPECT_EQ(g_calls, (Calls{"bStart", "aStart", "cStart", "bUpdate", "aUpdate", "cUpdate", "bLateUpdate",
                              "aLateUpdate", "cLateUpdate"}));
}

TEST_F(WorldTest, InactiveObjectsWaitForActivationBeforeAwake) {
    world.time().fixedDeltaTime = 1.0;  // keep fixed steps out of this test
    GameObject* parent = world.CreateGameObject("parent");
    parent->SetActive(false);
    GameObject* child = world.CreateGameObject("child", parent->transform);
    // Added under an inactive parent, so even Awake is held back, though the child's own flag is
    // on.
    child->AddComponent<Recorder>();
    world.Tick(0.01);
    EXPECT_TRUE(g_calls.empty());
    EXPECT_FALSE(child->activeInHierarchy());
    EXPECT_TRUE(child->activeSelf());
    parent->SetActive(true);
    EXPECT_EQ(g_calls, (Calls{"Awake", "OnEnable"}));
    world.Tick(0.01);
    EXPECT_EQ(g_calls, (Calls{"Awake", "OnEnable", "Start", "Update", "LateUpdate"}));
}

TEST_F(WorldTest, DisabledComponentStartsWhenEnabled) {
    world.time().fixedDeltaTime = 1.0;
    GameObject* go = world.CreateGameObject("a");
    auto* r = go->AddComponent<Recorder>();
    // Awake and OnEnable have already run inside AddComponent; disabling before the first tick
    // holds back Start and the updates until the component is enabled.
    r->SetEnabled(false);
    world.Tick(0.01);
    EXPECT_EQ(g_calls, (Calls{"Awake", "OnEnable", "OnDisable"}));
    g_calls.clear();
    r->SetEnabled(true);
    world.Tick(0.01);
    EXPECT_EQ(g_calls, (Calls{"OnEnable", "Start", "Update", "LateUpdate"}));
}

TEST_F(WorldTest, HandleReadsNullOnlyAfterTheFrameEnds) {
    GameObject* go = world.CreateGameObject("a");
    auto* r = go->AddComponent<Recorder>();
    Ref<GameObject> objectRef(go);
    Ref<Recorder> componentRef(r);
    world.Destroy(go);
    EXPECT_TRUE(objectRef) << "still alive until the flush";
    EXPECT_TRUE(go->destroying());
    world.Tick(0.01);
    EXPECT_FALSE(objectRef);
    EXPECT_FALSE(componentRef);
    EXPECT_EQ(objectRef.get(), nullptr);
    // A new object may reuse the slot; the old handle must not see it.
    GameObject* other = world.CreateGameObject("b");
    EXPECT_FALSE(objectRef);
    // Compares handles rather than pointers, since a reused slot must not make the two equal.
    EXPECT_NE(Ref<GameObject>(other), objectRef);
}

// The teardown goes through the tree twice, parent first each time: OnDisable on both objects,
// then OnDestroy. Neither is thus destroyed while the other is still enabled.
TEST_F(WorldTest, DestroyingAParentDestroysItsChildrenDisabledFirst) {
    GameObject* parent = world.CreateGameObject("p");
    GameObject* child = world.CreateGameObject("c", parent->transform);
    parent->AddComponent<Recorder>("p");
    child->AddComponent<Recorder>("c");
    Ref<GameObject> childRef(child);
    g_calls.clear();
    world.Destroy(parent);
    world.Tick(0.01);
    Calls tail(g_calls.end() - 4, g_calls.end());
    EXPECT_EQ(tail, (Calls{"pOnDisable", "cOnDisable", "pOnDestroy", "cOnDestroy"}));
    EXPECT_FALSE(childRef);
    EXPECT_EQ(world.objectCount(), 0u);
}

TEST_F(WorldTest, DelayedDestroyUsesScaledTime) {
    GameObject* go = world.CreateGameObject("a");
    Ref<GameObject> ref(go);
    world.Destroy(go, 0.5);
    // 0.4 s of the 0.5 s pass here. The 30 frozen frames add nothing, and the last ten bring the
    // total to 0.6 s.
    for (int i = 0; i < 20; ++i) world.Tick(0.02);
    EXPECT_TRUE(ref);
    world.time().timeScale = 0;
    for (int i = 0; i < 30; ++i) world.Tick(0.02);
    EXPECT_TRUE(ref) << "frozen at time scale 0";
    world.time().timeScale = 1;
    for (int i = 0; i < 10; ++i) world.Tick(0.02);
    EXPECT_FALSE(ref);
}

// Notes at Awake whether its handle was already set; later wiring cannot change sawSibling.
class Wiring : public Component {
  public:
    Ref<GameObject> sibling;
    bool sawSibling = false;
    void Awake() override { sawSibling = static_cast<bool>(sibling); }
};

// Outside a template, AddComponent runs Awake at once, before the next line can set `sibling`.
// Instantiate must hold Awake back until the builder has returned, or sawSibling would be false.
TEST_F(WorldTest, ConstructionBatchDefersAwakeUntilTheTreeIsWired) {
    world.RegisterTemplate("UI/Panel", [](World& w, Transform* parent) {
        GameObject* root = w.CreateGameObject("Panel", parent);
        auto* wiring = root->AddComponent<Wiring>();
        GameObject* button = w.CreateGameObject("button", root->transform);
        wiring->sibling = button;  // wired after AddComponent, still before Awake
        return root;
    });
    GameObject* panel = world.Instantiate("ui/Panel");  // folder names ignore case
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->GetComponent<Wiring>()->sawSibling);
    EXPECT_EQ(world.Instantiate("UI/panel"), nullptr) << "the file name keeps its case";
}

TEST_F(WorldTest, FixedStepsFollowScaledTimeAndCapCatchUp) {
    GameObject* go = world.CreateGameObject("a");
    go->AddComponent<Recorder>();
    auto countFixed = [&] {
        int n = 0;
        for (auto& c : g_calls) n += c == "FixedUpdate";
        // Empties the list, so each count covers just the frame before it.
        g_calls.clear();
        return n;
    };
    // 0.1 s holds five steps of 0.02 s. At half speed 0.08 s counts as 0.04 s, so two steps; at
    // scale 0 none.
    world.Tick(0.1);
    EXPECT_EQ(countFixed(), 5);
    world.time().timeScale = 0.5;
    world.Tick(0.08);
    EXPECT_EQ(countFixed(), 2);
    world.time().timeScale = 0;
    world.Tick(0.5);
    EXPECT_EQ(countFixed(), 0);
    world.time().timeScale = 1;
    world.Tick(10.0);  // a long stall: clamped, then capped
    EXPECT_EQ(countFixed(), world.time().maxFixedStepsPerFrame);
    // The backlog of the stall must not be carried on: the limit allows this frame's own step plus
    // one from a remainder.
    world.Tick(0.02);
    EXPECT_LE(countFixed(), 2) << "the rest of the stall is dropped";
}

TEST_F(WorldTest, ASetCarryDecidesTheNextFixedStepAndAWholeStepIsRefused) {
    GameObject* go = world.CreateGameObject("a");
    go->AddComponent<Recorder>();
    auto fixedAfterAFrame = [&] {
        g_calls.clear();
        world.Tick(1.0 / 60);
        return std::count(g_calls.begin(), g_calls.end(), "FixedUpdate");
    };
    // 0.005 + 0.01667 = 0.02167 s, enough for one 0.02 s step, with 0.00167 s carried on. From a
    // carry of 0, the same frame reaches just 0.01667 s and takes no step.
    ASSERT_TRUE(world.SetFixedStepCarry(0.005));
    EXPECT_EQ(fixedAfterAFrame(), 1);
    EXPECT_NEAR(world.fixedStepCarry(), 0.005 + 1.0 / 60 - 0.02, 1e-12);
    ASSERT_TRUE(world.SetFixedStepCarry(0));
    EXPECT_EQ(fixedAfterAFrame(), 0);
    // The refused values are a whole step, a negative one, far too much, and NaN, for which range
    // checks written as comparisons come out false.
    for (double refused : {0.02, -0.02, 1.0, std::nan("")}) {
        EXPECT_FALSE(world.SetFixedStepCarry(refused)) << refused;
        EXPECT_NEAR(world.fixedStepCarry(), 1.0 / 60, 1e-12) << "a refused carry changes nothing";
    }
}

TEST_F(WorldTest, TimeScaleScalesDeltaButNotUnscaled) {
    world.time().timeScale = 0;
    world.Tick(1.0 / 60);
    EXPECT_DOUBLE_EQ(world.time().deltaTime, 0.0);
    EXPECT_DOUBLE_EQ(world.time().unscaledDeltaTime, 1.0 / 60);
    EXPECT_DOUBLE_EQ(world.time().time, 0.0);
    // Real time goes by what is passed to Tick, not by the scaled delta.
    EXPECT_NEAR(world.time().realtimeSinceStartup, 1.0 / 60, 1e-12);
}

TEST_F(WorldTest, FindsObjectsByNamePathAndTag) {
    GameObject* canvas = world.CreateGameObject("Canvas");
    GameObject* panel = world.CreateGameObject("Panel", canvas->transform);
    GameObject* button = world.CreateGameObject("Button", panel->transform);
    button->tag = "heroGrid";
    EXPECT_EQ(GameObject::Find("Button"), button);
    EXPECT_EQ(GameObject::Find("Canvas/Panel/Button"), button);
    // The path is relative to the transform it is called on, so it leaves out "Canvas".
    EXPECT_EQ(canvas->transform->Find("Panel/Button"), button->transform);
    EXPECT_EQ(GameObject::FindWithTag("heroGrid"), button);
    // Button's own flag stays on; the inactive parent is enough to hide it from GameObject::Find.
    panel->SetActive(false);
    EXPECT_EQ(GameObject::Find("Button"), nullptr) << "only active objects are found";
    EXPECT_EQ(canvas->transform->Find("Panel/Button"), button->transform)
        << "transform search sees inactive ones";
}

TEST_F(WorldTest, SiblingOrderAndReparenting) {
    GameObject* parent = world.CreateGameObject("p");
    GameObject* a = world.CreateGameObject("a", parent->transform);
    GameObject* b = world.CreateGameObject("b", parent->transform);
    b->transform->SetAsFirstSibling();
    EXPECT_EQ(parent->transform->GetChild(0), b->transform);
    a->transform->SetLocalPosition({1, 2, 3});
    // 10 + 1 = 11 on x; after detaching, the local position must become (11, 2, 3) to hold the
    // place.
    parent->transform->SetPosition({10, 0, 0});
    EXPECT_EQ(a->transform->position(), glm::vec3(11, 2, 3));
    a->transform->SetParent(nullptr);
    EXPECT_EQ(a->transform->position(), glm::vec3(11, 2, 3)) << "world position kept";
    EXPECT_EQ(parent->transform->childCount(), 1);
    parent->SetActive(false);
    a->transform->SetParent(parent->transform);
    EXPECT_FALSE(a->activeInHierarchy()) << "follows the new parent's activity";
}

TEST_F(WorldTest, LookAtPointsForwardAtTheTarget) {
    GameObject* go = world.CreateGameObject("a");
    go->transform->LookAt({5, 0, 0});
    glm::vec3 f = go->transform->forward();
    EXPECT_NEAR(f.x, 1, 1e-5);
    EXPECT_NEAR(f.z, 0, 1e-5);
}

}  // namespace

namespace {

// Components that override only some frame callbacks, one out of reach and one through a base.
class UpdateOnly : public Component {
  public:
    std::string tag;
    explicit UpdateOnly(std::string t) : tag(std::move(t)) {}
    void Update() override { g_calls.push_back(tag + "Update"); }
};
// The override is private, yet it is still called through Component's virtual function. Deciding
// who overrides LateUpdate must therefore not depend on access from outside.
class PrivateLate : public Component {
  public:
    std::string tag = "private";

  private:
    void LateUpdate() override { g_calls.push_back(tag + "LateUpdate"); }
};
// Declares no override itself but inherits one, so it belongs in the LateUpdate list.
class LateFromBase : public PrivateLate {};
class Inert : public Component {};

TEST_F(WorldTest, OnlyOverriddenFrameCallbacksAreCalledInCreationOrder) {
    GameObject* g = world.CreateGameObject("g");
    g->AddComponent<Inert>();
    g->AddComponent<UpdateOnly>("a");
    g->AddComponent<Recorder>("r");
    g->AddComponent<PrivateLate>();
    world.CreateGameObject("h")->AddComponent<UpdateOnly>("b");
    g->AddComponent<LateFromBase>()->tag = "base";
    EXPECT_EQ(world.updateListSize(), 3u);       // a, r, b
    EXPECT_EQ(world.fixedUpdateListSize(), 1u);  // r
    EXPECT_EQ(world.lateUpdateListSize(), 3u);   // r, private, base
    // Uses up Start, so the second tick records a plain frame; 0.02 s gives it one fixed step.
    world.Tick(0.02);
    g_calls.clear();
    world.Tick(0.02);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"rFixedUpdate", "aUpdate", "rUpdate", "bUpdate",
                                                 "rLateUpdate", "privateLateUpdate", "baseLateUpdate"}));
    // Destroyed components leave the lists at the end of the frame.
    world.Destroy(g);
    world.Tick(0.02);
    EXPECT_EQ(world.updateListSize(), 1u);
    EXPECT_EQ(world.lateUpdateListSize(), 0u);
}

// Runs a step of its own in Update, before the components listed after it.
class Toggler : public Component {
  public:
    std::function<void()> step;
    void Update() override {
        if (step) step();
    }
};

// The toggler is created first, so its step runs ahead of the others in the same Update pass. What
// it switches must count for components further on in that pass.
TEST_F(WorldTest, ActivityChangedDuringAPassCountsForTheRestOfThatPass) {
    GameObject* first = world.CreateGameObject("first");
    auto* toggler = first->AddComponent<Toggler>();
    GameObject* parent = world.CreateGameObject("parent");
    GameObject* child = world.CreateGameObject("child", parent->transform);
    child->AddComponent<UpdateOnly>("child");
    auto* later = world.CreateGameObject("later")->AddComponent<UpdateOnly>("later");
    world.Tick(0.01);  // both have started
    g_calls.clear();
    parent->SetActive(false);
    later->SetEnabled(false);
    world.Tick(0.01);
    EXPECT_TRUE(g_calls.empty()) << "an inactive parent and a disabled component keep them out";

    toggler->step = [&] {
        parent->SetActive(true);
        later->SetEnabled(true);
    };
    world.Tick(0.01);
    EXPECT_EQ(g_calls, (Calls{"childUpdate", "laterUpdate"})) << "switched on earlier in the same pass";

    g_calls.clear();
    toggler->step = [&] {
        child->SetActive(false);
        later->gameObject->SetActive(false);
        later->gameObject->SetActive(true);
    };
    world.Tick(0.01);
    EXPECT_EQ(g_calls, (Calls{"laterUpdate"})) << "switched off, or off and on again, earlier in the pass";

    // A component added to an inactive object runs once the object is switched on.
    g_calls.clear();
    // The toggler's last step is still set: in each pass it switches `later` off and on and leaves
    // the child off, which is why the list holds only `later` and the sleeper.
    GameObject* sleeper = world.CreateGameObject("sleeper");
    sleeper->SetActive(false);
    sleeper->AddComponent<UpdateOnly>("sleeper");
    world.Tick(0.01);
    sleeper->SetActive(true);
    world.Tick(0.01);
    EXPECT_EQ(g_calls, (Calls{"laterUpdate", "laterUpdate", "sleeperUpdate"}));
    world.Destroy(sleeper);

    // Destroying the first listed component compacts the lists; the flags move with them.
    g_calls.clear();
    toggler->step = nullptr;
    // Once `first` goes, what is behind it moves up; if the flags did not move along, the child,
    // still off, could run or `later` be skipped.
    world.Destroy(first);
    world.Tick(0.01);
    world.Tick(0.01);
    EXPECT_EQ(g_calls, (Calls{"laterUpdate", "laterUpdate"}));
    child->SetActive(true);
    g_calls.clear();
    world.Tick(0.01);
    EXPECT_EQ(g_calls, (Calls{"childUpdate", "laterUpdate"}));
}

TEST_F(WorldTest, LongListsKeepCreationOrderThroughDestructionAndCompaction) {
    // More components than one word of live flags holds, thinned out and switched about.
    auto* toggler = world.CreateGameObject("toggler")->AddComponent<Toggler>();
    // Filled after the toggler is made, so its step precedes the whole crowd in a pass.
    std::vector<UpdateOnly*> crowd;
    for (int i = 0; i < 150; ++i)
        crowd.push_back(world.CreateGameObject("c")->AddComponent<UpdateOnly>(std::to_string(i)));
    world.Tick(0.01);
    auto expected = [&](auto keep) {
        Calls calls;
        for (int i = 0; i < 150; ++i)
            if (keep(i)) calls.push_back(std::to_string(i) + "Update");
        return calls;
    };
    // Removes 0, 3, 6 and so on up to 147: 50 of 150, leaving gaps all through the list.
    for (int i = 0; i < 150; i += 3) world.Destroy(crowd[static_cast<size_t>(i)]->gameObject);
    world.Tick(0.01);  // the destroyed leave the lists at the end of this frame
    g_calls.clear();
    world.Tick(0.01);
    EXPECT_EQ(g_calls, expected([](int i) { return i % 3 != 0; }));

    // Switched off earlier in the pass, or destroyed: none of them runs in it.
    toggler->step = [&] {
        for (int i = 1; i < 150; i += 3) crowd[static_cast<size_t>(i)]->gameObject->SetActive(false);
        // 128 % 3 is 2, so neither the destruction above nor the switching loop touches it; it is
        // lost through this call alone, and only the component goes, not its object.
        world.Destroy(crowd[128]);
        toggler->step = nullptr;
    };
    g_calls.clear();
    world.Tick(0.01);
    EXPECT_EQ(g_calls, expected([](int i) { return i % 3 == 2 && i != 128; }));
    // The loop steps 1, 4, 7 and so on, past 128, whose component pointer no longer points to
    // anything.
    for (int i = 1; i < 150; i += 3) crowd[static_cast<size_t>(i)]->gameObject->SetActive(true);
    g_calls.clear();
    world.Tick(0.01);
    EXPECT_EQ(g_calls, expected([](int i) { return i % 3 != 0 && i != 128; }));
}

// A look-up interface that is not a component.
struct Clickable {
    virtual ~Clickable() = default;
};
class Base : public Component {};
// The Clickable part is a second base, usually at another address than the component, so a lookup
// has to convert the pointer and not just reinterpret it.
class Derived : public Base, public Clickable {};

TEST_F(WorldTest, TypedLookupFindsTheFirstComponentThatIsOfTheType) {
    GameObject* g = world.CreateGameObject("g");
    auto* inert = g->AddComponent<Inert>();
    auto* derived = g->AddComponent<Derived>();
    auto* base = g->AddComponent<Base>();
    for (int pass = 0; pass < 2; ++pass) {  // the second pass answers from what the first learnt
        EXPECT_EQ(g->GetComponent<Base>(), derived);
        EXPECT_EQ(g->GetComponent<Derived>(), derived);
        EXPECT_EQ(g->GetComponent<Clickable>(), static_cast<Clickable*>(derived));
        EXPECT_EQ(g->GetComponent<Inert>(), inert);
        EXPECT_EQ(g->GetComponent<Recorder>(), nullptr);
        EXPECT_EQ(g->GetComponents<Base>(), (std::vector<Base*>{derived, base}));
        EXPECT_EQ(g->GetComponents<Component>().size(), 4u);  // the transform too
    }
    // No tick follows: the lookup must drop the component as soon as it is marked, although both
    // passes above had found it.
    world.Destroy(derived);
    EXPECT_EQ(g->GetComponent<Base>(), base) << "a component being destroyed is no longer found";
    EXPECT_EQ(g->GetComponent<Clickable>(), nullptr);
}

TEST_F(WorldTest, WorldPosesFollowEveryMoveOfTheObjectOrItsParents) {
    GameObject* root = world.CreateGameObject("root");
    GameObject* mid = world.CreateGameObject("mid", root->transform);
    GameObject* leaf = world.CreateGameObject("leaf", mid->transform);
    GameObject* other = world.CreateGameObject("other");
    mid->transform->SetLocalPosition({0, 0, 1});
    leaf->transform->SetLocalPosition({1, 0, 0});
    auto near = [](glm::vec3 a, glm::vec3 b) { return glm::length(a - b) < 1e-4f; };
    EXPECT_TRUE(near(leaf->transform->position(), {1, 0, 1}));
    // Each step reads the leaf once its world pose has been kept, then changes something above it.
    struct Step {
        const char* what;
        std::function<void()> change;
        glm::vec3 leafAt;
    };
    // The steps build on each other. For the turn, the leaf is at (1, 0, 1) from the root, 90
    // degrees about y make that (1, 0, -1), and the root at (10, 0, 0) gives (11, 0, -1). After
    // the scale of 2 the offset is (2, 0, 1), which turns into (1, 0, -2).
    const Step steps[] = {
        {"the root moves",
         [&] {
             root->transform->SetLocalPosition({10, 0, 0});
         },
         {11, 0, 1}},
        {"the root turns", [&] { root->transform->SetLocalRotation(Mathf::Euler(0, 90, 0)); }, {11, 0, -1}},
        {"the middle scales", [&] { mid->transform->SetLocalScale(glm::vec3(2)); }, {11, 0, -2}},
        {"the middle and then the root move",
         [&] {
             mid->transform->SetLocalPosition({0, 0, 2});
             root->transform->SetLocalPosition({0, 0, 0});
         },
         {2, 0, -2}},
        {"the middle changes parent", [&] { mid->transform->SetParent(other->transform, false); }, {2, 0, 2}},
        {"the new parent moves",
         [&] {
             other->transform->SetPosition({0, 5, 0});
         },
         {2, 5, 2}},
        {"the leaf is placed in the world",
         [&] {
             leaf->transform->SetPosition({7, 7, 7});
         },
         {7, 7, 7}},
    };
    for (const Step& step : steps) {
        (void)leaf->transform->position();
        (void)leaf->transform->rotation();
        step.change();
        EXPECT_TRUE(near(leaf->transform->position(), step.leafAt)) << step.what;
        // The leaf's own origin must come out where position() says, which checks TransformPoint
        // as well.
        EXPECT_TRUE(near(leaf->transform->TransformPoint({0, 0, 0}), step.leafAt)) << step.what;
    }
    EXPECT_TRUE(near(mid->transform->rotation() * glm::vec3(0, 0, 1), {0, 0, 1}))
        << "no turn under the new parent";
}

TEST_F(WorldTest, PlacingByWorldRotationFollowsTheParentsTurns) {
    GameObject* parent = world.CreateGameObject("parent");
    GameObject* child = world.CreateGameObject("child", parent->transform);
    const glm::quat wanted = Mathf::Euler(10, 200, 30);
    // Each step turns the parent (or not), then places the child by its world rotation: the
    // child's turn is the one the parent's current turn gives, to the bit.
    const glm::vec3 parentTurns[] = {{0, 0, 0}, {0, 90, 0}, {0, 90, 0}, {45, 10, 0}, {0, 0, 0}, {0, -30, 5}};
    // The second {0, 90, 0} leaves the parent as it was, and the later return to zero must not
    // reuse what an earlier turn gave.
    for (const glm::vec3& turn : parentTurns) {
        parent->transform->SetLocalRotation(Mathf::Euler(turn));
        child->transform->SetRotation(wanted);
        const glm::quat expected = glm::normalize(glm::inverse(parent->transform->rotation()) * wanted);
        const glm::quat local = child->transform->localRotation();
        // Equal quaternions may still differ in a zero's sign, which memcmp sees and == does not.
        EXPECT_EQ(std::memcmp(&expected, &local, sizeof expected), 0)
            << turn.x << "," << turn.y << "," << turn.z;
        // q and -q are the same rotation, so the dot product may be 1 or -1.
        EXPECT_NEAR(std::abs(glm::dot(child->transform->rotation(), wanted)), 1.0f, 1e-5f);
    }
}

TEST_F(WorldTest, SettingAValueTheTransformHoldsKeepsEverythingBelowRight) {
    GameObject* root = world.CreateGameObject("root");
    GameObject* leaf = world.CreateGameObject("leaf", root->transform);
    leaf->transform->SetLocalPosition({1, 0, 0});
    (void)leaf->transform->position();
    root->transform->SetLocalPosition({0, 0, 0});  // unchanged
    EXPECT_EQ(leaf->transform->position(), glm::vec3(1, 0, 0));
    // Minus zero is another value to the bit: it is taken, not skipped as equal.
    leaf->transform->SetLocalPosition({-0.0f, 0, 0});
    // -0.0f == 0.0f is true, so the sign bit is the way to see which of them was stored.
    EXPECT_TRUE(std::signbit(leaf->transform->localPosition().x));
    root->transform->SetLocalPosition({2, 0, 0});
    EXPECT_EQ(leaf->transform->position(), glm::vec3(2, 0, 0));
}

TEST_F(WorldTest, UnderAParentAtTheOriginPointsComeOutAsTheMatrixProductGivesThem) {
    // The battle's parents stand at the origin unturned; their children's world points are
    // those of the full product, to the sign of a zero.
    GameObject* parent = world.CreateGameObject("parent");
    GameObject* child = world.CreateGameObject("child", parent->transform);
    const float inf = std::numeric_limits<float>::infinity();
    const glm::vec3 points[] = {{1.5f, 0, -2},        {0, 0, 0},           {-0.0f, -0.0f, -0.0f},
                                {-0.0f, 3, -0.0f},    {-0.0f, -3, -5},     {0, -0.0f, 7},
                                {1e-40f, -1e-40f, 0}, {-1e30f, 2e-30f, 4}, {inf, 1, 0},
                                {-0.0f, inf, -0.0f}};
    // Bytes are compared because the product changes some inputs: -0 plus a translation of +0
    // gives +0, and infinity times 0 gives NaN, which never equals itself under ==. Handing the
    // point back unchanged would fail on both.
    auto same = [](glm::vec3 a, glm::vec3 b) { return std::memcmp(&a, &b, sizeof a) == 0; };
    for (const glm::vec3& p : points) {
        child->transform->SetLocalPosition(p);
        const glm::vec3 byProduct(parent->transform->localToWorldMatrix() * glm::vec4(p, 1.0f));
        EXPECT_TRUE(same(child->transform->position(), byProduct)) << p.x << "," << p.y << "," << p.z;
        // The same points as world positions take the reverse path, world to local.
        child->transform->SetPosition(p);
        const glm::vec3 backByProduct(parent->transform->worldToLocalMatrix() * glm::vec4(p, 1.0f));
        EXPECT_TRUE(same(child->transform->localPosition(), backByProduct))
            << p.x << "," << p.y << "," << p.z;
    }
    // Once the parent moves, the product itself is used.
    parent->transform->SetLocalPosition({1, 2, 3});
    child->transform->SetLocalPosition({1, 1, 1});
    EXPECT_EQ(child->transform->position(), glm::vec3(2, 3, 4));
}

TEST_F(WorldTest, WorldMatricesAreTheMatrixProductsToTheBit) {
    // Local matrices are composed entry by entry and products with an exact identity are had
    // without multiplying; both must give what glm's full products give, zero signs included.
    const float inf = std::numeric_limits<float>::infinity();
    const glm::vec3 positions[] = {
        {0, 0, -0.0f}, {-0.0f, -0.0f, -0.0f}, {-3, 2, -0.0f}, {1e-40f, -2.5f, 4}, {inf, 0, 1}};
    // The first three are the same lack of rotation, written with different signs; the signs of
    // zeros and of w must still carry through as glm has them.
    const glm::quat turns[] = {{1, 0, 0, 0},
                               {1, -0.0f, -0.0f, -0.0f},
                               {-1, -0.0f, -0.0f, -0.0f},
                               {0, 0, -1, 0},
                               {-0.0f, -0.0f, -1, -0.0f},
                               Mathf::Euler(0, -90, 0),
                               Mathf::Euler(30, 200, -10)};
    const glm::vec3 scales[] = {{1, 1, 1}, {-1, 2, 0.5f}, {-0.0f, 1, 1}, {0.5f, 0.5f, 0.5f}, {inf, 1, -1}};
    // Multiplies translation by rotation by scale, so a point is scaled first, then turned, then
    // moved.
    auto reference = [](const Transform& t) {
        glm::mat4 m = glm::translate(glm::mat4(1.0f), t.localPosition());
        m *= glm::mat4_cast(t.localRotation());
        return glm::scale(m, t.localScale());
    };
    auto same = [](const glm::mat4& a, const glm::mat4& b) { return std::memcmp(&a, &b, sizeof a) == 0; };
    GameObject* parent = world.CreateGameObject("parent");
    GameObject* child = world.CreateGameObject("child", parent->transform);
    GameObject* leaf = world.CreateGameObject("leaf", child->transform);  // stays on its parent
    // The parent at the origin gives an exact identity matrix, the case that skips multiplying;
    // the other place calls for the real product.
    const glm::vec3 parentPlaces[] = {{0, 0, 0}, {1, -2, 3}};
    for (const glm::vec3& parentAt : parentPlaces)
        for (const glm::vec3& p : positions)
            for (const glm::quat& q : turns)
                for (const glm::vec3& s : scales) {
                    // Two places, five positions, seven turns and five scales make 350
                    // combinations; each sets all four values, so nothing is left from the one
                    // before.
                    parent->transform->SetLocalPosition(parentAt);
                    child->transform->SetLocalPosition(p);
                    child->transform->SetLocalRotation(q);
                    child->transform->SetLocalScale(s);
                    const Transform& t = *child->transform;
                    // This `world` is a matrix and hides the fixture's World inside the loop.
                    const glm::mat4 world = parent->transform->localToWorldMatrix() * reference(t);
                    const std::string what = fmt::format(
                        "at ({},{},{}) turn ({},{},{},{}) scale ({},{},{}) under ({},{},{})", p.x, p.y, p.z,
                        q.w, q.x, q.y, q.z, s.x, s.y, s.z, parentAt.x, parentAt.y, parentAt.z);
                    EXPECT_TRUE(same(t.localMatrix(), reference(t))) << what;
                    EXPECT_TRUE(same(t.localToWorldMatrix(), world)) << what;
                    // The leaf's local matrix is the identity, and multiplying by it can still
                    // change a value: -0 + 0 gives +0 and infinity times 0 gives NaN. So the
                    // expected value keeps the product.
                    EXPECT_TRUE(same(leaf->transform->localToWorldMatrix(), world * glm::mat4(1.0f))) << what;
                    // The parent's scale is 1, so s must come back, -0 and infinity included.
                    const glm::vec3 scale = t.lossyScale(), expectedScale = glm::vec3(1.0f) * s;
                    EXPECT_EQ(std::memcmp(&scale, &expectedScale, sizeof scale), 0) << what;
                }
}

struct CountingSystem : System {
    explicit CountingSystem(World&) {}
    // Lower than SpawningSystem's 20, so the new system sorts ahead of the one that is running. A
    // loop that kept a plain index would then meet the spawner a second time.
    int order() const override { return 10; }
    void LateUpdate() override { ++lateUpdates; }
    int lateUpdates = 0;
};

// Makes another system in the middle of a pass, as a widget waking inside a callback would.
struct SpawningSystem : System {
    explicit SpawningSystem(World& w) : world(w) {}
    int order() const override { return 20; }
    void LateUpdate() override {
        ++lateUpdates;
        // Makes the system at the first call; later calls get the same one, so its counter goes
        // on.
        world.GetSystem<CountingSystem>();
    }
    World& world;
    int lateUpdates = 0;
};

TEST_F(WorldTest, ASystemMadeDuringAPassNeitherSkipsNorRepeatsOthers) {
    auto& spawner = world.GetSystem<SpawningSystem>();
    world.Tick(0.01);
    EXPECT_EQ(spawner.lateUpdates, 1);
    // Although ordered ahead of the spawner, the new system still gets one LateUpdate in the pass
    // that made it; the next tick adds just one to each.
    EXPECT_EQ(world.GetSystem<CountingSystem>().lateUpdates, 1) << "runs at the end of the pass that made it";
    world.Tick(0.01);
    EXPECT_EQ(spawner.lateUpdates, 2);
    EXPECT_EQ(world.GetSystem<CountingSystem>().lateUpdates, 2);
}

}  // namespace
