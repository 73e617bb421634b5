// The scene renderer's kept lists against a walk of the world from its roots, and the trees
// they walk again.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "platform/desktop/SceneDrawList.h"

using namespace engine;

namespace {

// What the renderer drew before the lists were kept: depth first from every root of the
// active scene and the persistent root, skipping inactive and doomed subtrees.
void Walk(GameObject* g, std::vector<const Component*>& out) {
    // Returning before the children are visited hides the whole subtree. The walk comes down from
    // a root, so checking each object's own flag is enough to respect inactive parents.
    if (!g->activeSelf() || g->destroying()) return;
    // An object's own components go in before those of its children. The tests compare whole
    // vectors, so this order counts as much as the contents.
    for (const auto& c : g->components())
        if (c->enabled() && !c->destroying() &&
            (dynamic_cast<MeshRenderer*>(c.get()) || dynamic_cast<ParticleSystem*>(c.get()) ||
             dynamic_cast<Light*>(c.get())))
            out.push_back(c.get());
    for (Transform* child : g->transform->children()) Walk(child->gameObject, out);
}

// A small world and the draw list under test. Walked, it shows nine components: the light, the
// ground's renderer, a body and a head for each of three zombies, and the blast's particles. The
// light is a root too but is not in roots, so roots[0] is the ground, roots[1] the crowd and
// roots[2] the effects.
struct Arena {
    Arena() {
        light = world.CreateGameObject("light");
        light->AddComponent<Light>();
        for (const char* name : {"ground", "crowd", "effects"}) roots.push_back(world.CreateGameObject(name));
        roots[0]->AddComponent<MeshRenderer>();
        for (int i = 0; i < 3; ++i) Actor("zombie" + std::to_string(i), roots[1]);
        world.CreateGameObject("blast", roots[2]->transform)->AddComponent<ParticleSystem>();
        world.Tick(1.0 / 60);
    }
    // The actor itself has nothing to draw; its two children do, with the body as child 0 and the
    // head as child 1.
    GameObject* Actor(const std::string& name, GameObject* parent) {
        GameObject* actor = world.CreateGameObject(name, parent->transform);
        for (const char* part : {"body", "head"})
            world.CreateGameObject(name + part, actor->transform)->AddComponent<MeshRenderer>();
        return actor;
    }
    GameObject* Child(GameObject* parent, int i) { return parent->transform->GetChild(i)->gameObject; }
    // Asks the same list on every call, so whatever it kept from an earlier call is tested against
    // the world as it is now.
    std::vector<const Component*> Kept() {
        std::vector<const Component*> out;
        list.ForEachShown(world,
                          [&](const desktop::SceneDrawList::Drawable& d) { out.push_back(d.component); });
        return out;
    }
    std::vector<const Component*> Walked() {
        std::vector<const Component*> out;
        // The active scene comes first, so a tree that moves to the persistent scene also moves
        // behind the active scene's trees in the expected order.
        for (Scene* scene : {world.activeScene(), world.persistentScene()})
            for (Transform* root : scene->roots()) Walk(root->gameObject, out);
        return out;
    }

    World world;
    GameObject* light;
    std::vector<GameObject*> roots;
    desktop::SceneDrawList list;
};

TEST(SceneDrawList, KeepsTheWalkedOrderThroughEveryChange) {
    struct Case {
        const char* what;
        std::function<void(Arena&)> change;
    };
    const Case cases[] = {
        {"an actor deactivated", [](Arena& a) { a.Child(a.roots[1], 1)->SetActive(false); }},
        {"a part disabled",
         [](Arena& a) {
             a.Child(a.Child(a.roots[1], 0), 1)->GetComponent<MeshRenderer>()->SetEnabled(false);
         }},
        {"an actor made", [](Arena& a) { a.Actor("late", a.roots[1]); }},
        {"an actor made under an inactive parent",
         [](Arena& a) { a.roots[1]->SetActive(false), a.Actor("late", a.roots[1]); }},
        {"an actor moved to another tree",
         [](Arena& a) { a.Child(a.roots[1], 0)->transform->SetParent(a.roots[2]->transform); }},
        {"an actor taken out as a root",
         [](Arena& a) { a.Child(a.roots[1], 2)->transform->SetParent(nullptr); }},
        {"siblings reordered", [](Arena& a) { a.Child(a.roots[1], 2)->transform->SetAsFirstSibling(); }},
        {"roots reordered", [](Arena& a) { a.roots[2]->transform->SetAsFirstSibling(); }},
        {"an actor destroyed (before the flush)", [](Arena& a) { a.world.Destroy(a.Child(a.roots[1], 1)); }},
        {"a tree destroyed (before the flush)", [](Arena& a) { a.world.Destroy(a.roots[1]); }},
        {"a renderer destroyed alone",
         [](Arena& a) { a.world.Destroy(a.roots[0]->GetComponent<MeshRenderer>()); }},
        {"a component added", [](Arena& a) { a.Child(a.roots[1], 0)->AddComponent<MeshRenderer>(); }},
        {"a tree kept across scenes", [](Arena& a) { a.world.DontDestroyOnLoad(a.roots[0]); }},
    };
    for (const Case& c : cases) {
        Arena a;
        // This also makes the list do its first collection, so the change below meets a list that
        // already holds something. Without it the list would first be filled after the change, and
        // stale entries could not show.
        ASSERT_EQ(a.Kept(), a.Walked()) << "before: " << c.what;
        c.change(a);
        // Compared before the tick, while a destroyed object is only marked and still hangs in the
        // tree; the second comparison sees the world after the tick.
        EXPECT_EQ(a.Kept(), a.Walked()) << c.what << ", within the frame";
        a.world.Tick(1.0 / 60);
        EXPECT_EQ(a.Kept(), a.Walked()) << c.what << ", a frame later";
    }
}

TEST(SceneDrawList, WalksASubtreeAgainOnlyWhenItsShapeChanged) {
    Arena a;
    a.Kept();
    // The count grows over the list's life, so the first collection is taken as the baseline and
    // only the walks after it are judged.
    const uint64_t walks = a.list.treeWalks();
    a.world.Tick(1.0 / 60);
    a.Child(a.roots[1], 0)->SetActive(false);
    a.Child(a.roots[1], 0)->transform->SetLocalPosition({1, 2, 3});
    a.Kept();
    EXPECT_EQ(a.list.treeWalks(), walks) << "moving and switching things off change no shape";

    // The actor and its two parts are three new objects, but they are all in place before the list
    // is asked again, so they cost one walk together.
    a.Actor("late", a.roots[1]);
    a.Kept();
    EXPECT_EQ(a.list.treeWalks(), walks + 1) << "only the new actor, not the crowd beside it";
    // The scar has no component to draw, and its parent was switched off above. It still costs a
    // walk, because the count follows the shape of the tree and not what is shown.
    a.world.CreateGameObject("scar", a.Child(a.roots[1], 0)->transform);
    a.Kept();
    EXPECT_EQ(a.list.treeWalks(), walks + 2) << "only the actor that grew";

    a.world.Destroy(a.roots[0]);
    a.world.Tick(1.0 / 60);
    a.Kept();
    EXPECT_EQ(a.list.treeWalks(), walks + 2) << "a root gone leaves the other lists as they were";
}

}  // namespace
