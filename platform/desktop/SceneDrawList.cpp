// The scene renderer's kept lists, one per root of the world's scenes.
#include "platform/desktop/SceneDrawList.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"

namespace desktop {

// Keeps the drawable components of a world in lists per root and per branch, and rebuilds only
// those that changed. Refresh collects the scenes' roots and Sync matches the kept lists to them
// by handle; a new or changed root goes to ListRoot, which runs Sync again over its children so
// that ListTree walks just the branches that differ. Entries hold plain component pointers, so
// Refresh has to run before Shown reads them.
bool SceneDrawList::Shown(const Drawable& d) {
    const engine::Component* c = d.component;
    const engine::GameObject* object = c->gameObject;
    // What a walk from the roots would reach: an active chain, nothing marked for destruction
    // (a mark covers the whole subtree), the component enabled.
    return object->activeInHierarchy() && !object->destroying() && c->enabled() && !c->destroying();
}

namespace {

// The kind stored here is what lets a visitor cast the component statically later. Components of
// other types are left out.
void ListComponents(const engine::GameObject& object, std::vector<SceneDrawList::Drawable>& out) {
    using Drawable = SceneDrawList::Drawable;
    for (const auto& component : object.components()) {
        engine::Component* c = component.get();
        if (dynamic_cast<engine::MeshRenderer*>(c))
            out.push_back({c, Drawable::Mesh});
        else if (dynamic_cast<engine::ParticleSystem*>(c))
            out.push_back({c, Drawable::Particles});
        else if (dynamic_cast<engine::Light*>(c))
            out.push_back({c, Drawable::Light});
    }
}

}  // namespace

void SceneDrawList::ListTree(Listed& list, engine::Transform& top) {
    ++treeWalks_;
    list.at = top.handle();
    list.shape = top.shapeChanges();
    list.drawables.clear();
    walk_.assign(1, &top);
    while (!walk_.empty()) {
        engine::Transform* t = walk_.back();
        walk_.pop_back();
        ListComponents(*t->gameObject, list.drawables);
        const auto& children = t->children();
        // Children go on the stack last to first, so the first is popped next and its whole
        // subtree is listed before its sibling's.
        for (size_t i = children.size(); i-- > 0;) walk_.push_back(children[i]);
    }
}

// Lists before index `at` already match the transforms handled so far; those after it are still
// unclaimed. With lists A B C and transforms A C, C is rotated in front of B, and the final resize
// to 2 drops B.
template <class List, class Transforms, class Relist>
void SceneDrawList::Sync(std::vector<List>& lists, const Transforms& transforms, Relist&& relist) {
    size_t at = 0;
    for (engine::Transform* t : transforms) {
        const engine::HandleId id = t->handle();
        const auto here = lists.begin() + static_cast<long>(at);
        if (here == lists.end() || HeadOf(*here).at != id) {
            // One came, went or moved: its list, if it has one, is further on.
            auto found = std::find_if(here, lists.end(), [&](List& l) { return HeadOf(l).at == id; });
            if (found != lists.end())
                std::rotate(here, found, found + 1);
            else
                lists.insert(here, List{});
        }
        List& list = lists[at++];
        // The handle is compared too, so a list just inserted, whose shape is 0, does not depend
        // on the count alone to get filled.
        if (HeadOf(list).at != id || HeadOf(list).shape != t->shapeChanges()) relist(list, *t);
    }
    lists.resize(at);
}

// Branches keep their own shape counts, so a change in one child's subtree relists the root's
// components and that branch, not its siblings.
void SceneDrawList::ListRoot(RootList& list, engine::Transform& root) {
    list.own.at = root.handle();
    list.own.shape = root.shapeChanges();
    list.own.drawables.clear();
    ListComponents(*root.gameObject, list.own.drawables);
    Sync(list.branches, root.children(), [this](Listed& l, engine::Transform& t) { ListTree(l, t); });
}

void SceneDrawList::Refresh(engine::World& world) {
    // Lists of another world point into that world, so they are dropped before any matching.
    if (world_ != &world) roots_.clear();
    world_ = &world;
    // The active scene's roots, then the persistent root's.
    sceneRoots_.clear();
    for (engine::Scene* scene : {world.activeScene(), world.persistentScene()})
        if (scene) sceneRoots_.insert(sceneRoots_.end(), scene->roots().begin(), scene->roots().end());
    Sync(roots_, sceneRoots_, [this](RootList& l, engine::Transform& t) { ListRoot(l, t); });
}

}  // namespace desktop
