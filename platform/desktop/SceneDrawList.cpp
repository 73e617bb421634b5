// The scene renderer's kept lists, one per root of the world's scenes.
#include "platform/desktop/SceneDrawList.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"

namespace desktop {

bool SceneDrawList::Shown(const Drawable& d) {
    const engine::Component* c = d.component;
    const engine::GameObject* object = c->gameObject;
    // What a walk from the roots would reach: an active chain, nothing marked for destruction
    // (a mark covers the whole subtree), the component enabled.
    return object->activeInHierarchy() && !object->destroying() && c->enabled() && !c->destroying();
}

void SceneDrawList::ListTree(RootList& list, engine::Transform& root) {
    ++treeWalks_;
    list.root = root.handle();
    list.shape = root.shapeChanges();
    list.drawables.clear();
    walk_.assign(1, &root);
    while (!walk_.empty()) {
        engine::Transform* t = walk_.back();
        walk_.pop_back();
        for (const auto& component : t->gameObject->components()) {
            engine::Component* c = component.get();
            if (dynamic_cast<engine::MeshRenderer*>(c))
                list.drawables.push_back({c, Drawable::Mesh});
            else if (dynamic_cast<engine::ParticleSystem*>(c))
                list.drawables.push_back({c, Drawable::Particles});
            else if (dynamic_cast<engine::Light*>(c))
                list.drawables.push_back({c, Drawable::Light});
        }
        const auto& children = t->children();
        for (size_t i = children.size(); i-- > 0;) walk_.push_back(children[i]);
    }
}

void SceneDrawList::Refresh(engine::World& world) {
    if (world_ != &world) roots_.clear();
    world_ = &world;
    size_t at = 0;
    for (engine::Scene* scene : {world.activeScene(), world.persistentScene()}) {
        if (!scene) continue;
        for (engine::Transform* root : scene->roots()) {
            const engine::HandleId id = root->handle();
            const auto here = roots_.begin() + static_cast<long>(at);
            if (here == roots_.end() || here->root != id) {
                // A root came, went or moved: its list, if it has one, is further on.
                auto found =
                    std::find_if(here, roots_.end(), [&](const RootList& r) { return r.root == id; });
                if (found != roots_.end())
                    std::rotate(here, found, found + 1);
                else
                    roots_.insert(here, RootList{});
            }
            RootList& list = roots_[at++];
            if (list.root != id || list.shape != root->shapeChanges()) ListTree(list, *root);
        }
    }
    roots_.resize(at);
}

}  // namespace desktop
