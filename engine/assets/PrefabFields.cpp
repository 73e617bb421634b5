/*
 * Reads typed values out of one component's JSON object, recording an error for a value of the
 * wrong kind so that one load can report many faults. The value accessors leave their key in a set
 * of keys already asked for, and UnreadKeys compares the object with that set, so it only means
 * something after the reader has run. Node paths are resolved at once against the prefab's root,
 * while fetching a component from the node found goes through Bind and may wait. The JSON, the
 * root and the error list are held by reference and must outlive the object; the error list must
 * also outlive the late bindings.
 */
#include "engine/assets/PrefabFields.h"

#include <fmt/format.h>

#include <limits>

#include "engine/assets/AuthoredJson.h"
#include "engine/core/World.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteAtlas.h"

namespace engine {

using ojson = AuthoredJson;

namespace {

// Gives 0 to 15, or -1 for any other character; 'b' gives 1 + 10 = 11.
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Accepts '#' with three or four pairs of digits. "#FF8000" gives 255/255 = 1, 128/255 = about
// 0.502 and 0, and alpha keeps its starting 1 because there is no fourth pair.
bool ParseHexColor(const std::string& text, glm::vec4& out) {
    if ((text.size() != 7 && text.size() != 9) || text[0] != '#') return false;
    // Filled separately so that a bad digit in a later pair leaves the caller's colour untouched.
    glm::vec4 c{1.0f};
    for (size_t i = 0; i * 2 + 1 < text.size(); ++i) {
        int hi = HexDigit(text[1 + i * 2]), lo = HexDigit(text[2 + i * 2]);
        if (hi < 0 || lo < 0) return false;
        c[static_cast<int>(i)] = static_cast<float>(hi * 16 + lo) / 255.0f;
    }
    out = c;
    return true;
}

// Every element is a number a float can hold.
bool AllNumbers(const ojson& j) {
    // An empty array passes, so callers check the size themselves.
    for (const ojson& v : j)
        if (!FiniteFloat(v)) return false;
    return true;
}

}  // namespace

PrefabFields::PrefabFields(const ojson& fields, GameObject& root, std::string where,
                           std::vector<std::string>& errors, LateBindings* late)
    : fields_(fields), root_(root), where_(std::move(where)), errors_(errors), late_(late) {}

// Records the key before looking, so a field that is present but of the wrong kind gets its own
// error and is not reported as unknown too. Null means the field is absent; a JSON null is a value
// and comes back as a pointer, which most accessors then reject.
const ojson* PrefabFields::Lookup(std::string_view key) const {
    read_.emplace(key);
    if (!fields_.is_object()) return nullptr;
    auto it = fields_.find(std::string(key));
    return it == fields_.end() ? nullptr : &*it;
}

// Joins the prefix and the field: with where "hud.json: hpBar: Image" and key "color" the error
// starts "hud.json: hpBar: Image.color: ". It only records, so the caller still has to return
// something usable.
void PrefabFields::Fail(std::string_view key, const std::string& message) const {
    errors_.push_back(fmt::format("{}.{}: {}", where_, key, message));
}

// Does not mark the key as read. A reader that only tests a field with this still gets it reported
// as unknown.
bool PrefabFields::Has(std::string_view key) const {
    return fields_.is_object() && fields_.contains(std::string(key));
}

float PrefabFields::Float(std::string_view key, float fallback) const {
    const ojson* v = Lookup(key);
    if (!v) return fallback;
    std::optional<float> number = FiniteFloat(*v);
    if (!number) {
        Fail(key, "must be a number a float can hold");
        return fallback;
    }
    return *number;
}

int PrefabFields::Int(std::string_view key, int fallback) const {
    const ojson* v = Lookup(key);
    if (!v) return fallback;
    // Checked as long long against the limits of int, so the cast below cannot lose anything.
    // 3000000000 is above 2147483647 and gives the error and the fallback.
    std::optional<long long> number =
        IntegerIn(*v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
    if (!number) {
        Fail(key, "must be a whole number that fits 32 bits");
        return fallback;
    }
    return static_cast<int>(*number);
}

bool PrefabFields::Bool(std::string_view key, bool fallback) const {
    const ojson* v = Lookup(key);
    if (!v) return fallback;
    if (!v->is_boolean()) {
        Fail(key, "must be true or false");
        return fallback;
    }
    return v->get<bool>();
}

std::string PrefabFields::String(std::string_view key, std::string fallback) const {
    const ojson* v = Lookup(key);
    if (!v) return fallback;
    if (!v->is_string()) {
        Fail(key, "must be a text");
        return fallback;
    }
    return v->get<std::string>();
}

glm::vec2 PrefabFields::Vec2(std::string_view key, glm::vec2 fallback) const {
    const ojson* v = Lookup(key);
    if (!v) return fallback;
    // The kind is tested first because a JSON object with two members also has size 2. Once the
    // elements are checked as well, the conversions below cannot throw.
    if (!v->is_array() || v->size() != 2 || !AllNumbers(*v)) {
        Fail(key, "must be an array of two numbers");
        return fallback;
    }
    return {(*v)[0].get<float>(), (*v)[1].get<float>()};
}

glm::vec3 PrefabFields::Vec3(std::string_view key, glm::vec3 fallback) const {
    const ojson* v = Lookup(key);
    if (!v) return fallback;
    if (!v->is_array() || v->size() != 3 || !AllNumbers(*v)) {
        Fail(key, "must be an array of three numbers");
        return fallback;
    }
    return {(*v)[0].get<float>(), (*v)[1].get<float>(), (*v)[2].get<float>()};
}

glm::vec4 PrefabFields::Color(std::string_view key, glm::vec4 fallback) const {
    const ojson* v = Lookup(key);
    if (!v) return fallback;
    glm::vec4 out = fallback;
    if (v->is_string() && ParseHexColor(v->get<std::string>(), out)) return out;
    if (v->is_array() && (v->size() == 3 || v->size() == 4) && AllNumbers(*v)) {
        // Starts from white and not from the fallback, so a three-number colour gets alpha 1:
        // [0.2, 0.4, 0.6] becomes (0.2, 0.4, 0.6, 1).
        out = glm::vec4(1.0f);
        for (size_t i = 0; i < v->size(); ++i) out[static_cast<int>(i)] = (*v)[i].get<float>();
        return out;
    }
    Fail(key, "must be \"#RRGGBB\", \"#RRGGBBAA\" or an array of three or four numbers");
    return fallback;
}

std::vector<std::string> PrefabFields::StringList(std::string_view key) const {
    std::vector<std::string> out;
    const ojson* v = Lookup(key);
    if (!v) return out;
    // The list is taken whole or not at all: ["a", 3] records one error and gives an empty list.
    bool ok = v->is_array();
    if (ok)
        for (const ojson& e : *v) ok = ok && e.is_string();
    if (!ok) {
        Fail(key, "must be an array of texts");
        return out;
    }
    for (const ojson& e : *v) out.push_back(e.get<std::string>());
    return out;
}

std::string PrefabFields::Sprite(std::string_view key, std::string fallback) const {
    // A missing field returns the fallback without checking it against the atlas, so a reader's
    // own default never causes an error here. Only a field the prefab writes goes on to the check,
    // and an empty name there means no sprite.
    if (!Has(key)) {
        read_.emplace(key);
        return fallback;
    }
    std::string name = String(key, fallback);
    if (!name.empty() && !SpriteAtlas::Has(name)) Fail(key, "no sprite is named '" + name + "'");
    return name;
}

std::string PrefabFields::Effect(std::string_view key, std::string fallback) const {
    if (!Has(key)) {
        read_.emplace(key);
        return fallback;
    }
    std::string name = String(key, fallback);
    if (!name.empty() && !ParticlePresets::Has(name)) Fail(key, "no effect preset is named '" + name + "'");
    return name;
}

// Needs the whole node tree to exist, which the loader ensures by making components after all
// nodes. An empty path is a deliberate "none" and records nothing; a path that finds no node
// records an error. Both give null.
GameObject* PrefabFields::Resolve(std::string_view key, const std::string& path) const {
    if (path.empty()) return nullptr;
    if (path == ".") return &root_;
    Transform* t = root_.transform->Find(path);
    if (!t) {
        Fail(key, "no node at '" + path + "' under the prefab's root");
        return nullptr;
    }
    return t->gameObject;
}

GameObject* PrefabFields::Object(std::string_view key) const {
    const ojson* v = Lookup(key);
    if (!v || v->is_null()) return nullptr;
    if (!v->is_string()) {
        Fail(key, "must be a node path");
        return nullptr;
    }
    return Resolve(key, v->get<std::string>());
}

std::vector<GameObject*> PrefabFields::ObjectList(std::string_view key) const {
    std::vector<GameObject*> out;
    // Empty paths and paths without a node are left out, so positions may shift: ["a", "", "b"]
    // gives at most two objects.
    for (const std::string& path : StringList(key))
        if (GameObject* g = Resolve(key, path)) out.push_back(g);
    return out;
}

void PrefabFields::Bind(std::string_view key, GameObject* node, std::function<bool()> bind) const {
    // The error is worded now: the fields and this object are gone when a late binding runs.
    auto run = [bind = std::move(bind), &errors = errors_,
                error = fmt::format("{}.{}: the node '{}' has no such component", where_, key, node->name)] {
        if (!bind()) errors.push_back(error);
    };
    // With a list the check waits until the loader runs it after all components are made. Run at
    // once, it would miss a component listed later in the prefab.
    if (late_)
        late_->push_back(std::move(run));
    else
        run();
}

// "type" is left out because the loader reads it itself to pick the reader. For {"type":
// "Rigidbody", "mas": 2} this gives "mas", which the loader reports as an unknown field.
std::vector<std::string> PrefabFields::UnreadKeys() const {
    std::vector<std::string> out;
    if (!fields_.is_object()) return out;
    for (auto it = fields_.begin(); it != fields_.end(); ++it)
        if (it.key() != "type" && !read_.count(it.key())) out.push_back(it.key());
    return out;
}

}  // namespace engine
