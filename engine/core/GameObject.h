// A named node of the scene: a transform, a tag, a layer, an active flag and components.
// Objects are owned by the world; hold them through Ref<GameObject>.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Transform.h"

namespace engine {

class World;
class Scene;

class GameObject : public Object {
  public:
    std::string name;
    std::string tag = "Untagged";
    int layer = 0;
    Transform* transform = nullptr;

    // Creates an object in the world being ticked, under parent (or as a root of the active scene).
    static GameObject* Create(std::string name, Transform* parent = nullptr);
    // Finds an active object by name, or by a path from a root ("Canvas/Panel/Button").
    static GameObject* Find(std::string_view nameOrPath);
    static GameObject* FindWithTag(std::string_view tag);

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);
    bool CompareTag(std::string_view t) const { return tag == t; }
    Scene* scene() const;
    World& world() const { return *world_; }

    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        auto owned = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = owned.get();
        static_cast<Component*>(raw)->MarkAdded(TriggerCallbacksOf<T>());
        Attach(std::move(owned), FrameCallbacksOf<T>());
        return raw;
    }
    template <class T>
    T* GetComponent() const {
        for (auto& c : components_)
            if (!c->destroying() && IsA<T>(*c)) return As<T>(c.get());
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        GetComponents(out);
        return out;
    }
    // Fills a caller's list (cleared first), so a caller that keeps it allocates nothing.
    template <class T>
    void GetComponents(std::vector<T*>& out) const {
        out.clear();
        for (auto& c : components_)
            if (!c->destroying() && IsA<T>(*c)) out.push_back(As<T>(c.get()));
    }
    // Depth first, this object first; inactive objects only when asked.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_) return nullptr;
        if (auto* t = GetComponent<T>()) return t;
        for (Transform* child : transform->children())
            if (auto* t = child->gameObject->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        CollectInChildren(out, includeInactive);
        return out;
    }
    template <class T>
    T* GetComponentInParent() const {
        for (const GameObject* g = this; g;
             g = g->transform->parent() ? g->transform->parent()->gameObject : nullptr)
            if (auto* t = g->GetComponent<T>()) return t;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  private:
    friend class World;
    friend class Transform;
    template <class T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !activeInHierarchy_) return;
        for (T* t : GetComponents<T>()) out.push_back(t);
        for (Transform* child : transform->children())
            child->gameObject->CollectInChildren(out, includeInactive);
    }
    void Attach(std::unique_ptr<Component> component, uint8_t frameCallbacks);

    // Whether a component is a T, answered once per dynamic type and remembered, so lookups
    // by type compare type records instead of casting every component.
    template <class T>
    static bool IsA(const Component& c) {
        if constexpr (std::is_same_v<T, Component>) {
            return true;
        } else {
            auto& known = TypeAnswers<T>();
            for (const auto& [type, answer] : known)
                if (type == c.type_) return answer;
            bool answer = dynamic_cast<const T*>(&c) != nullptr;
            known.emplace_back(c.type_, answer);
            return answer;
        }
    }
    template <class T>
    static std::vector<std::pair<const std::type_info*, bool>>& TypeAnswers() {
        static std::vector<std::pair<const std::type_info*, bool>> answers;
        return answers;
    }
    template <class T>
    static T* As(Component* c) {
        if constexpr (std::is_base_of_v<Component, T>)
            return static_cast<T*>(c);
        else
            return dynamic_cast<T*>(c);  // an interface beside Component
    }

    World* world_ = nullptr;
    std::vector<std::unique_ptr<Component>> components_;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    size_t registryIndex_ = 0;
};

}  // namespace engine
