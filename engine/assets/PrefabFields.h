// The field values of one component in a prefab file, as a component reader sees them.
// Every accessor takes a fallback for a missing field; a field of the wrong kind, a path
// that names no node, or a sprite, effect or template that does not exist is recorded as a
// load error naming the file, the node, the component and the field, and reads as the
// fallback. Fields a reader never asks for are reported as unknown once it returns, so a
// misspelt field name is an error rather than a silently ignored value.
#pragma once

#include <glm/glm.hpp>
#include <nlohmann/json_fwd.hpp>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/GameObject.h"

namespace engine {

class PrefabFields {
  public:
    // fields: the component's JSON object. root: the prefab's root, against which node paths
    // resolve. where: "file: node: Type", the prefix of every error.
    PrefabFields(const nlohmann::ordered_json& fields, GameObject& root, std::string where,
                 std::vector<std::string>& errors);

    bool Has(std::string_view key) const;
    float Float(std::string_view key, float fallback = 0) const;
    int Int(std::string_view key, int fallback = 0) const;
    bool Bool(std::string_view key, bool fallback = false) const;
    std::string String(std::string_view key, std::string fallback = {}) const;
    glm::vec3 Vec3(std::string_view key, glm::vec3 fallback = glm::vec3(0.0f)) const;
    // [r, g, b], [r, g, b, a] in 0..1, or "#RRGGBB" / "#RRGGBBAA".
    glm::vec4 Color(std::string_view key, glm::vec4 fallback = glm::vec4(1.0f)) const;
    std::vector<std::string> StringList(std::string_view key) const;
    std::vector<float> FloatList(std::string_view key) const;

    // Names that must exist: a sprite of the atlas, a particle preset, a registered template.
    std::string Sprite(std::string_view key, std::string fallback = {}) const;
    std::string Effect(std::string_view key, std::string fallback = {}) const;
    std::string Template(std::string_view key, std::string fallback = {}) const;

    // A node named by a path relative to the prefab's root ("hpBar", "body/gun/muzzle"; "."
    // is the root itself). A missing field or "" reads as null; a path that names nothing is an
    // error.
    GameObject* Object(std::string_view key) const;
    std::vector<GameObject*> ObjectList(std::string_view key) const;
    // The component of type T on the node named by the field's path.
    template <class T>
    T* Component(std::string_view key) const {
        GameObject* g = Object(key);
        if (!g) return nullptr;
        T* c = g->GetComponent<T>();
        if (!c) Fail(key, "the node '" + g->name + "' has no such component (list it earlier in the file)");
        return c;
    }

    // Records a load error for this field; readers use it for their own checks.
    void Fail(std::string_view key, const std::string& message) const;
    GameObject& root() const { return root_; }
    // The fields present that no accessor asked for ("type" aside).
    std::vector<std::string> UnreadKeys() const;

  private:
    const nlohmann::ordered_json* Lookup(std::string_view key) const;
    GameObject* Resolve(std::string_view key, const std::string& path) const;

    const nlohmann::ordered_json& fields_;
    GameObject& root_;
    std::string where_;
    std::vector<std::string>& errors_;
    mutable std::set<std::string, std::less<>> read_;
};

}  // namespace engine
