// The field values of one component in a prefab file, as a component reader sees them.
// Every accessor takes a fallback for a missing field; a field of the wrong kind, a path
// that names no node, or a sprite, effect or template that does not exist is recorded as a
// load error naming the file, the node, the component and the field, and reads as the
// fallback. Fields a reader never asks for are reported as unknown once it returns, so a
// misspelt field name is an error rather than a silently ignored value.
//
// References to components are bound late: Component and ComponentList remember the field to
// fill and fill it once every component of the prefab exists, so a root may name a component
// of its children, and any node a component listed after its own.
#pragma once

#include <functional>
#include <glm/glm.hpp>
#include <nlohmann/json_fwd.hpp>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"

namespace engine {

// The bindings of component references waiting for every component of a prefab to exist.
// Each records a load error when its node turned out to have no such component.
using LateBindings = std::vector<std::function<void()>>;

namespace detail {
template <class Field>
struct ComponentOf;
template <class T>
struct ComponentOf<T*> {
    using type = T;
};
template <class T>
struct ComponentOf<Ref<T>> {
    using type = T;
};
}  // namespace detail

class PrefabFields {
  public:
    // fields: the component's JSON object. root: the prefab's root, against which node paths
    // resolve. where: "file: node: Type", the prefix of every error. late: where component
    // references wait until the prefab's components all exist; without it they bind at once.
    PrefabFields(const nlohmann::ordered_json& fields, GameObject& root, std::string where,
                 std::vector<std::string>& errors, LateBindings* late = nullptr);

    bool Has(std::string_view key) const;
    float Float(std::string_view key, float fallback = 0) const;
    int Int(std::string_view key, int fallback = 0) const;
    bool Bool(std::string_view key, bool fallback = false) const;
    std::string String(std::string_view key, std::string fallback = {}) const;
    glm::vec2 Vec2(std::string_view key, glm::vec2 fallback = glm::vec2(0.0f)) const;
    glm::vec3 Vec3(std::string_view key, glm::vec3 fallback = glm::vec3(0.0f)) const;
    // [r, g, b], [r, g, b, a] in 0..1, or "#RRGGBB" / "#RRGGBBAA".
    glm::vec4 Color(std::string_view key, glm::vec4 fallback = glm::vec4(1.0f)) const;
    std::vector<std::string> StringList(std::string_view key) const;

    // Names that must exist: a sprite of the atlas, a particle preset, a registered template.
    std::string Sprite(std::string_view key, std::string fallback = {}) const;
    std::string Effect(std::string_view key, std::string fallback = {}) const;

    // A node named by a path relative to the prefab's root ("hpBar", "body/gun/muzzle"; "."
    // is the root itself). A missing field or "" reads as null; a path that names nothing is an
    // error.
    GameObject* Object(std::string_view key) const;
    std::vector<GameObject*> ObjectList(std::string_view key) const;
    // Sets `field` (a T* or Ref<T> member of the component being read) to the component of
    // type T on the node the field's path names, once every component of the prefab exists.
    // The member must outlive the build, as members of the reader's own component do.
    template <class Field>
    void Component(std::string_view key, Field& field) const {
        using T = typename detail::ComponentOf<Field>::type;
        if (GameObject* g = Object(key))
            Bind(key, g, [&field, g] {
                T* c = g->GetComponent<T>();
                if (c) field = c;
                return c != nullptr;
            });
    }
    // Appends to `list` the component of the element's type on each node of the field's path
    // list, in the list's order, once every component of the prefab exists.
    template <class Field>
    void ComponentList(std::string_view key, std::vector<Field>& list) const {
        using T = typename detail::ComponentOf<Field>::type;
        for (GameObject* g : ObjectList(key))
            Bind(key, g, [&list, g] {
                T* c = g->GetComponent<T>();
                if (c) list.emplace_back(c);
                return c != nullptr;
            });
    }

    // Records a load error for this field; readers use it for their own checks.
    void Fail(std::string_view key, const std::string& message) const;
    GameObject& root() const { return root_; }
    // The fields present that no accessor asked for ("type" aside).
    std::vector<std::string> UnreadKeys() const;

  private:
    const nlohmann::ordered_json* Lookup(std::string_view key) const;
    GameObject* Resolve(std::string_view key, const std::string& path) const;
    // Runs bind now or once the prefab's components exist; a false result is a load error.
    void Bind(std::string_view key, GameObject* node, std::function<bool()> bind) const;

    const nlohmann::ordered_json& fields_;
    GameObject& root_;
    std::string where_;
    std::vector<std::string>& errors_;
    LateBindings* late_;
    mutable std::set<std::string, std::less<>> read_;
};

}  // namespace engine
