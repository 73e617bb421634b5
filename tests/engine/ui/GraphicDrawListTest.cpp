// The UI's kept draw list against a walk of the whole world, through every change that can
// reorder it or change what it holds.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/ui/GraphicDrawList.h"
#include "engine/ui/UI.h"

using namespace engine;

namespace {

// The order the list keeps, found the slow way: every active object in hierarchy order, its
// enabled graphics under an enabled canvas, stably sorted by the canvas's sorting order.
std::vector<Graphic*> WalkedDrawOrder(World& world) {
    // Carries the sorting order beside the graphic, so that sorting needs no further canvas
    // lookups.
    struct Entry {
        int order;
        Graphic* graphic;
    };
    std::vector<Entry> entries;
    world.ForEachInHierarchy(
        [&](GameObject* g) {
            // A destroyed object stays in the hierarchy until the end-of-frame flush, so the walk
            // has to leave it out itself to match the list within the frame.
            if (g->destroying()) return;
            for (Graphic* graphic : g->GetComponents<Graphic>()) {
                Canvas* c = graphic->canvas();
                // A graphic outside any canvas has a null canvas and is not drawn, so the pointer
                // is tested before it is used.
                if (graphic->enabled() && c && c->enabled())
                    entries.push_back({c->effectiveSortingOrder(), graphic});
            }
        },
        false);
    // Stability matters: graphics with equal orders have to stay in hierarchy order, as a, b and c
    // under the same canvas do.
    std::stable_sort(entries.begin(), entries.end(),
                     [](const Entry& a, const Entry& b) { return a.order < b.order; });
    std::vector<Graphic*> out;
    for (const Entry& e : entries) out.push_back(e.graphic);
    return out;
}

// Names make a failed comparison readable. This works as an identity check because the widgets in
// these scenes have distinct names.
std::vector<std::string> Names(const std::vector<Graphic*>& graphics) {
    std::vector<std::string> out;
    for (const Graphic* g : graphics) out.push_back(g->gameObject->name);
    return out;
}

// Two root canvases with a nested one, a few widgets and a 3D tree beside them.
struct Screens {
    // The starting draw order is a, b, c and the panel's pair at order 0, then p at order 5. The
    // actor tree holds no graphics and is there to show what the list should ignore.
    Screens() {
        back = MakeCanvas("Back", 0);
        popups = MakeCanvas("Popups", 5);
        for (const char* name : {"a", "b", "c"}) Widget(name, back);
        panel = Widget("panel", back);
        // The panel carries both an image and a canvas, so removing this canvas sends the panel
        // and its child back to the outer one.
        inner = panel->AddComponent<engine::Canvas>();
        Widget("inPanel", panel);
        Widget("p", popups);
        actor = world.CreateGameObject("actor");
        world.CreateGameObject("actorPart", actor->transform);
        // One tick settles the new objects, so that each case starts from a finished frame.
        world.Tick(1.0 / 60);
    }
    GameObject* MakeCanvas(const std::string& name, int order) {
        GameObject* g = world.CreateGameObject<RectTransform>(name);
        g->AddComponent<engine::Canvas>()->sortingOrder = order;
        return g;
    }
    GameObject* Widget(const std::string& name, GameObject* parent) {
        GameObject* g = world.CreateGameObject<RectTransform>(name, parent->transform);
        g->AddComponent<Image>();
        return g;
    }
    GameObject* Find(const std::string& name) { return GameObject::Find(name); }
    std::vector<std::string> Kept() { return Names(engine::Canvas::GraphicsInDrawOrder(world)); }
    std::vector<std::string> Walked() { return Names(WalkedDrawOrder(world)); }

    World world;
    GameObject *back, *popups, *panel, *actor;
    engine::Canvas* inner;
};

TEST(GraphicDrawList, KeepsTheWalkedOrderThroughEveryChange) {
    struct Case {
        const char* what;
        std::function<void(Screens&)> change;
    };
    // Some changes go through calls and others are plain field writes, such as sortingOrder = 9,
    // which lifts the back canvas above the popups at 5. The list has to notice both kinds.
    const Case cases[] = {
        {"a widget reparented to another canvas",
         [](Screens& s) { s.Find("a")->transform->SetParent(s.popups->transform); }},
        {"a widget made first of its siblings",
         [](Screens& s) { s.Find("c")->transform->SetAsFirstSibling(); }},
        {"a root canvas moved before the other",
         [](Screens& s) { s.popups->transform->SetAsFirstSibling(); }},
        {"a parent deactivated", [](Screens& s) { s.panel->SetActive(false); }},
        {"a parent deactivated and back",
         [](Screens& s) { s.panel->SetActive(false), s.panel->SetActive(true); }},
        {"a graphic disabled", [](Screens& s) { s.Find("b")->GetComponent<Image>()->SetEnabled(false); }},
        {"a canvas disabled", [](Screens& s) { s.popups->GetComponent<Canvas>()->SetEnabled(false); }},
        {"a canvas's sorting order written",
         [](Screens& s) { s.back->GetComponent<Canvas>()->sortingOrder = 9; }},
        {"a nested canvas sorting on its own",
         [](Screens& s) { s.inner->overrideSorting = true, s.inner->sortingOrder = 7; }},
        {"a nested canvas removed", [](Screens& s) { s.world.Destroy(s.inner); }},
        {"a widget destroyed (before the flush)", [](Screens& s) { s.world.Destroy(s.Find("b")); }},
        {"a canvas destroyed (before the flush)", [](Screens& s) { s.world.Destroy(s.popups); }},
        {"a widget made", [](Screens& s) { s.Widget("new", s.panel); }},
        {"a widget made under an inactive parent",
         [](Screens& s) { s.panel->SetActive(false), s.Widget("new", s.panel); }},
        {"a panel taken out to be a root canvas", [](Screens& s) { s.panel->transform->SetParent(nullptr); }},
        {"a canvas kept across scenes", [](Screens& s) { s.world.DontDestroyOnLoad(s.back); }},
        {"a 3D object moved into the UI",
         [](Screens& s) {
             // The actor has a plain transform and gains its image only after it is under the
             // canvas, so the list must pick up a graphic added to an object that was already
             // moved in.
             s.actor->transform->SetParent(s.popups->transform);
             s.actor->AddComponent<Image>();
         }},
    };
    for (const Case& c : cases) {
        // Each case gets its own scene, so changes do not add up from one case to the next.
        Screens s;
        // Asking for the order here also gets the list built before the change, so the checks
        // below exercise its updating and not a first gathering.
        ASSERT_EQ(s.Kept(), s.Walked()) << "before: " << c.what;
        c.change(s);
        // No tick has run yet: destroyed objects are still waiting for the flush, and the list
        // must already leave them out.
        EXPECT_EQ(s.Kept(), s.Walked()) << c.what << ", within the frame";
        s.world.Tick(1.0 / 60);
        EXPECT_EQ(s.Kept(), s.Walked()) << c.what << ", a frame later";
    }
}

TEST(GraphicDrawList, ASteadyFrameAndTheWorldOutsideTheUiLeaveTheListAlone) {
    Screens s;
    auto& list = s.world.GetSystem<GraphicDrawList>();
    // Brings the list up to date before the counters are read, so that work left from the setup is
    // not counted as steady-frame work.
    list.Current();
    const uint64_t gathers = list.gatherCount(), sorts = list.sortCount();
    s.world.Tick(1.0 / 60);
    list.Current();
    EXPECT_EQ(list.gatherCount(), gathers) << "a steady frame";
    EXPECT_EQ(list.sortCount(), sorts) << "a steady frame";

    s.world.CreateGameObject("effect", s.actor->transform);
    // Neither the new object nor the deactivated tree is under a canvas, so the counter has to
    // stay where it was.
    s.actor->SetActive(false);
    list.Current();
    EXPECT_EQ(list.gatherCount(), gathers) << "objects made in another tree";
    EXPECT_EQ(s.Kept(), s.Walked());

    // Moves a behind the panel, which changes the draw order. The check below asks for exactly one
    // new gathering.
    s.Find("a")->transform->SetAsLastSibling();
    list.Current();
    EXPECT_EQ(list.gatherCount(), gathers + 1) << "a sibling moved in the UI";
}

}  // namespace
