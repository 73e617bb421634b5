// What the scene renderer draws of a world, kept between frames: every mesh renderer,
// particle system and light, in hierarchy order (the active scene's roots, then the
// persistent root's, each tree depth first).
//
// Walking the world for them every frame cost a crowded battle a large share of its main
// thread. Instead each root's tree is listed, inactive parts too, and listed again only when
// its shape changed (Transform::shapeChanges: objects made, moved, reordered or destroyed in
// it, components added); which entries are shown (an active object, nothing marked for
// destruction, the component enabled) is read as the list is visited. A steady frame walks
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
        for (const RootList& list : roots_)
            for (const Drawable& d : list.drawables)
                if (Shown(d)) visit(d);
    }

    // How many trees were walked so far (for tests and profiles).
    uint64_t treeWalks() const { return treeWalks_; }

  private:
    struct RootList {
        engine::HandleId root;
        uint64_t shape = 0;               // the root's shapeChanges() when listed
        std::vector<Drawable> drawables;  // in hierarchy order, active or not
    };

    void Refresh(engine::World& world);
    void ListTree(RootList& list, engine::Transform& root);
    static bool Shown(const Drawable& d);

    std::vector<RootList> roots_;  // in the order of the scenes' roots
    std::vector<engine::Transform*> walk_;
    const engine::World* world_ = nullptr;
    uint64_t treeWalks_ = 0;
};

}  // namespace desktop
