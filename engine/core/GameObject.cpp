/*
 * Creates, activates, equips and looks up game objects, mostly by handing the work to the world.
 * Creation and the static searches use the current world, while an existing object uses the world
 * it stores. Searches match only objects active in the hierarchy, and the first match visited
 * wins.
 */
#include "engine/core/GameObject.h"

#include "engine/core/World.h"

namespace engine {

GameObject* GameObject::Create(std::string name, Transform* parent) {
    return World::Current().CreateGameObject(std::move(name), parent);
}

Scene* GameObject::scene() const {
    const Transform* root = transform;
    while (root->parent()) root = root->parent();
    return root->scene_;
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    world_->SetObjectActive(this, active);
}

void GameObject::Attach(std::unique_ptr<Component> component, uint8_t frameCallbacks) {
    Component* raw = component.get();
    // IsA compares this pointer to answer lookups by type, so it and the links below are set
    // before the world hears of the component.
    raw->type_ = &typeid(*raw);
    raw->frameCallbacks_ = frameCallbacks;
    raw->gameObject = this;
    raw->transform = transform;
    raw->world_ = world_;
    components_.push_back(std::move(component));
    world_->OnComponentAdded(raw);
}

GameObject* GameObject::Find(std::string_view nameOrPath) {
    GameObject* found = nullptr;
    bool isPath = nameOrPath.find('/') != std::string_view::npos;
    World::Current().ForEachInHierarchy(
        [&](GameObject* g) {
            if (found || !g->activeInHierarchy()) return;
            if (!isPath) {
                if (g->name == nameOrPath) found = g;
                return;
            }
            if (g->transform->parent()) return;
            size_t slash = nameOrPath.find('/');
            if (g->name != nameOrPath.substr(0, slash)) return;
            // For "Canvas/Panel/Button", "Panel/Button" is walked from a root named Canvas; if
            // that fails, a later root of the same name can still match.
            Transform* t = g->transform->Find(nameOrPath.substr(slash + 1));
            if (t && t->gameObject->activeInHierarchy()) found = t->gameObject;
        },
        false);
    return found;
}

GameObject* GameObject::FindWithTag(std::string_view tag) {
    GameObject* found = nullptr;
    World::Current().ForEachInHierarchy(
        [&](GameObject* g) {
            if (!found && g->activeInHierarchy() && g->tag == tag) found = g;
        },
        false);
    return found;
}

}  // namespace engine
