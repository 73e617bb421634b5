// What the scene renderer draws of a world, kept between frames: every mesh renderer,
// particle system and light, in hierarchy order (the active scene's roots, then the
// persistent root's, each tree depth first).
//
// Walking the world for them every frame cost a crowded battle a large share of its main
// thread. Instead each root's own components and each subtree under it (a branch: the
// battle's crowd, its effects...) are listed, inactive parts too, and a branch is listed
// again only when its shape changed (Transform::shapeChanges: objects made, moved, reordered
// or destroyed in it, components added), so an effect made for a pool does not walk the
// crowd beside it. Which entries are shown (an active object, nothing marked for
// destruction, the component enabled) is read as the lists are visited. A steady frame walks
// no tree and allocates nothing.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Handle.h"

namespace engine {
class Component;
class Transform;
class World;
}  // namespace engine

namespace desktop {

class SceneDrawList {
  public:
    struct Drawable {
        enum Kind : uint8_t { Mesh, Particles, Light };
        engine::Component* component;
        Kind kind;
    };

    // Brings the lists in step with world, then calls visit(drawable) for each shown one in
    // hierarchy order. visit must not change the world.
    template <class F>
    void ForEachShown(engine::World& world, F&& visit) {
        Refresh(world);
        for (const RootList& root : roots_) {
            for (const Drawable& d : root.own.drawables)
                if (Shown(d)) visit(d);
            for (const Listed& branch : root.branches)
                for (const Drawable& d : branch.drawables)
                    if (Shown(d)) visit(d);
        }
    }

    // How many subtrees (branches) were walked so far (for tests and profiles).
    uint64_t treeWalks() const { return treeWalks_; }

  private:
    struct Listed {
        engine::HandleId at;
        uint64_t shape = 0;               // its shapeChanges() when listed
        std::vector<Drawable> drawables;  // in hierarchy order, active or not
    };
    struct RootList {
        Listed own;  // the root's own components; `shape` is the whole tree's
        std::vector<Listed> branches;
    };

    void Refresh(engine::World& world);
    // Brings lists in step with transforms (in order), listing again those whose shape
    // changed: each with its subtree, or alone when own.
    template <class List, class Transforms, class Relist>
    static void Sync(std::vector<List>& lists, const Transforms& transforms, Relist&& relist);
    static Listed& HeadOf(Listed& list) { return list; }
    static Listed& HeadOf(RootList& list) { return list.own; }
    void ListRoot(RootList& list, engine::Transform& root);
    void ListTree(Listed& list, engine::Transform& top);
    static bool Shown(const Drawable& d);

    std::vector<RootList> roots_;  // in the order of the scenes' roots
    std::vector<engine::Transform*> walk_;
    std::vector<engine::Transform*> sceneRoots_;  // scratch of Refresh
    const engine::World* world_ = nullptr;
    uint64_t treeWalks_ = 0;
};

}  // namespace desktop
