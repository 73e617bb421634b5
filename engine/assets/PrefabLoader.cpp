/*
 * Turns JSON prefab files into world templates and builds their objects each time one is
 * instantiated. LoadAll reads the index, Register parses each file and gives the world a closure
 * that keeps the parsed document, and Check then instantiates every registered template once to
 * bring its faults to light. A nested template comes back into BuildPrefab through
 * World::Instantiate, so the stack of running builds, the object budget and the error sink are
 * shared by all levels. Faults are collected as text and the build carries on with what it can
 * still make.
 */
#include "engine/assets/PrefabLoader.h"

#include <fmt/format.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <utility>

#include "engine/assets/AssetSource.h"
#include "engine/assets/AuthoredJson.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Layers.h"
#include "engine/ui/RectTransform.h"

namespace engine {

using ojson = AuthoredJson;

namespace {

// One parsed prefab, owned by the closure registered for its template. Builders keep pointers to
// nodes inside root, so it must not change while a build runs.
struct PrefabDoc {
    // Normalised, so BuildPrefab can compare it with the paths of the builds in progress.
    std::string templatePath;
    std::string fileName;
    std::string defaultName;  // the file's name without folder and extension
    ojson root;
};

// While a check runs its errors are collected here; otherwise they go to the log.
std::vector<std::string>* g_errorSink = nullptr;
// Templates being built right now, innermost last: a prefab that contains itself stops here.
std::vector<std::string> g_building;
// What one instantiation may still make, the templates inside it included: a few files that
// each hold hundreds of copies of the next would otherwise multiply into millions of objects.
constexpr int kMostObjects = 20000;
// Counts down once per node over all nested builds. Only the outermost BuildPrefab resets it; a
// reset in a nested one would undo the limit.
int g_objectsLeft = 0;
bool g_toldTooMany = false;

// The complete set of fields a node may have; BuildNode reports any other. A new node field has to
// be added here as well as read.
const char* const kNodeKeys[] = {"name",     "tag",   "layer",      "active",   "position",
                                 "rotation", "scale", "components", "children", "template"};

// Builds one instance of one document and is used once, since the node and binding lists are never
// cleared. A nested template gets its own Builder, which finishes its components and bindings
// before the outer one goes on to make its own.
class Builder {
  public:
    Builder(World& world, const PrefabDoc& doc, std::vector<std::string>& errors)
        : world_(world), doc_(doc), errors_(errors) {}

    GameObject* Build(Transform* parent) {
        // The empty path marks the root. Null comes back when the object budget is already spent,
        // and BuildPrefab then supplies a bare object.
        GameObject* root = BuildNode(doc_.root, parent, "");
        if (!root) return nullptr;
        // Every node exists before any component is made, and every component before any
        // reference to one is bound, so fields may name any node and any component of the prefab.
        for (const Made& made : made_) AddComponents(*made.node, *made.object, *root, made.path);
        for (const auto& bind : late_) bind();
        return root;
    }

  private:
    // A node waiting for its components. The pointer leads into the document's JSON, and path
    // serves only to word errors.
    struct Made {
        const ojson* node;
        GameObject* object;
        std::string path;
    };

    void Error(const std::string& path, const std::string& message) {
        errors_.push_back(fmt::format("{}: {}: {}", doc_.fileName, path.empty() ? "(root)" : path, message));
    }

    // Returns false both for a missing field and for a malformed one, and only the second records
    // an error. In both cases out is left alone, so the caller keeps the transform as it was,
    // including what a template set.
    bool Vec3Field(const ojson& node, const char* key, const std::string& path, glm::vec3& out) {
        auto it = node.find(key);
        if (it == node.end()) return false;
        std::optional<float> parts[3];
        bool ok = it->is_array() && it->size() == 3;
        for (size_t i = 0; ok && i < 3; ++i) ok = (parts[i] = FiniteFloat((*it)[i])).has_value();
        if (!ok) {
            Error(path, fmt::format("'{}' must be an array of three numbers", key));
            return false;
        }
        out = {*parts[0], *parts[1], *parts[2]};
        return true;
    }

    // A missing field and one of the wrong kind both give an empty text; only the wrong kind
    // records an error.
    std::string TextField(const ojson& node, const char* key, const std::string& path) {
        auto it = node.find(key);
        if (it == node.end()) return {};
        if (!it->is_string()) {
            Error(path, fmt::format("'{}' must be a text", key));
            return {};
        }
        return it->get<std::string>();
    }

    // Tries the node's template first. If it is unknown or gives nothing, an ordinary node is made
    // in its place, so the node's children and components are still built and checked.
    GameObject* Create(const ojson& node, Transform* parent, const std::string& path,
                       const std::string& name) {
        std::string templ = TextField(node, "template", path);
        if (!templ.empty()) {
            if (!world_.HasTemplate(templ)) {
                Error(path, "no template is registered at '" + templ + "'");
            } else if (GameObject* made = world_.Instantiate(templ, parent)) {
                return made;
            }
        }
        std::string plainName = name.empty() ? doc_.defaultName : name;
        // The kind of transform is fixed when the object is created, long before the component
        // readers run, so the component list has to be searched now.
        if (ListsComponent(node, "RectTransform"))
            return world_.CreateGameObject<RectTransform>(plainName, parent);
        return world_.CreateGameObject(plainName, parent);
    }

    // A missing or malformed list simply counts as not naming the type; AddComponents reports the
    // malformed one later.
    static bool ListsComponent(const ojson& node, std::string_view type) {
        auto list = node.find("components");
        if (list == node.end() || !list->is_array()) return false;
        return std::any_of(list->begin(), list->end(),
                           [&](const ojson& entry) { return TextMember(entry, "type") == type; });
    }

    void ApplyLayer(const ojson& node, GameObject& g, const std::string& path) {
        auto it = node.find("layer");
        if (it == node.end()) return;
        // A number is tried first, then a layer name, where a negative result means no such name.
        // On an error the object keeps the layer it was created with.
        if (auto number = IntegerIn(*it, 0, Layers::kCount - 1)) {
            g.layer = static_cast<int>(*number);
        } else if (it->is_string() && Layers::NameToLayer(it->get<std::string>()) >= 0) {
            g.layer = Layers::NameToLayer(it->get<std::string>());
        } else {
            Error(path, "'layer' must name a layer or be a number from 0 to 31, not " + it->dump());
        }
    }

    // Makes the node, applies its own fields over whatever its template set, then does the same
    // for its children. It gives null only when the node is not an object or the budget is spent,
    // and that node's children are then skipped with it.
    GameObject* BuildNode(const ojson& node, Transform* parent, const std::string& path) {
        if (!node.is_object()) {
            Error(path, "a node must be an object");
            return nullptr;
        }
        if (g_objectsLeft <= 0) {
            // The flag is set as it is tested, so only the first node over the limit is reported;
            // otherwise each remaining node would add the same complaint.
            if (!std::exchange(g_toldTooMany, true))
                Error(path, fmt::format("the prefab makes more than {} objects, the templates in it included",
                                        kMostObjects));
            return nullptr;
        }
        --g_objectsLeft;
        // An unknown field is reported but does not stop the node from being built.
        for (auto it = node.begin(); it != node.end(); ++it)
            if (std::find(std::begin(kNodeKeys), std::end(kNodeKeys), it.key()) == std::end(kNodeKeys))
                Error(path, "unknown node field '" + it.key() + "'");
        std::string name = TextField(node, "name", path);
        // The path is a sure sign of the root, because the loop over children below replaces an
        // empty child path with "?".
        bool isRoot = path.empty();
        // A child with a template may go unnamed and then keeps the name the template gave it.
        if (!isRoot && name.empty() && !node.contains("template")) Error(path, "a child node needs a name");
        GameObject* g = Create(node, parent, path, name);
        // A template's object arrives with its own name, so the node's name is set again here. An
        // unnamed root takes its file's name even when another template made it.
        if (!name.empty())
            g->name = name;
        else if (isRoot)
            g->name = doc_.defaultName;
        // Tests for the key and not for an empty text, so a node without "tag" keeps its
        // template's tag while "tag": "" clears it.
        if (node.contains("tag")) g->tag = TextField(node, "tag", path);
        ApplyLayer(node, *g, path);
        glm::vec3 v;
        if (Vec3Field(node, "position", path, v)) g->transform->SetLocalPosition(v);
        // The three numbers are Euler angles. Like position and scale, the rotation is relative to
        // the parent.
        if (Vec3Field(node, "rotation", path, v)) g->transform->SetLocalRotation(Mathf::Euler(v));
        if (Vec3Field(node, "scale", path, v)) g->transform->SetLocalScale(v);
        if (auto it = node.find("active"); it != node.end()) {
            if (it->is_boolean())
                g->SetActive(it->get<bool>());
            else
                Error(path, "'active' must be true or false");
        }
        // Recorded before the children are visited, so components are later added to a parent
        // before its children.
        made_.push_back({&node, g, path});
        if (auto it = node.find("children"); it != node.end()) {
            if (!it->is_array()) {
                Error(path, "'children' must be an array of nodes");
            } else {
                for (const ojson& child : *it) {
                    // A name of the wrong kind is reported by the child's own build.
                    std::string childName = TextMember(child, "name");
                    // Under "body" a child "gun" becomes "body/gun"; directly under the root it is
                    // just "gun". These paths label errors, while references in fields are
                    // resolved through Transform::Find.
                    std::string childPath = path.empty() ? childName : path + "/" + childName;
                    BuildNode(child, g->transform, childPath.empty() ? "?" : childPath);
                }
            }
        }
        return g;
    }

    // Runs the reader of each entry in the order listed. An entry without a usable type is
    // reported and skipped, so the entries after it are still read.
    void AddComponents(const ojson& node, GameObject& g, GameObject& root, const std::string& path) {
        auto list = node.find("components");
        if (list == node.end()) return;
        if (!list->is_array()) {
            Error(path, "'components' must be an array");
            return;
        }
        for (size_t i = 0; i < list->size(); ++i) {
            const ojson& entry = (*list)[i];
            std::string type = TextMember(entry, "type");
            if (type.empty()) {
                Error(path, fmt::format("components[{}] needs a \"type\" naming a component", i));
                continue;
            }
            const ComponentReader* reader = ComponentRegistry::Find(type);
            if (!reader) {
                Error(path, "unknown component type '" + type + "'");
                continue;
            }
            std::string where =
                fmt::format("{}: {}: {}", doc_.fileName, path.empty() ? "(root)" : path, type);
            // Lives for one entry only, while the bindings its reader leaves in late_ run after
            // all entries of all nodes are done.
            PrefabFields fields(entry, root, where, errors_, &late_);
            (*reader)(g, fields);
            // Has to follow the reader, because before it runs every field would count as unknown.
            // References waiting to be bound do not show up here: their keys were looked up when
            // the reader asked for them.
            for (const std::string& key : fields.UnreadKeys())
                errors_.push_back(where + "." + key + ": unknown field");
        }
    }

    World& world_;
    const PrefabDoc& doc_;
    std::vector<std::string>& errors_;
    std::vector<Made> made_;
    LateBindings late_;
};

// Builds one instance, whether for the game, for Check or for a node inside another prefab, and
// passes on the errors it gathered.
GameObject* BuildPrefab(World& world, const PrefabDoc& doc, Transform* parent) {
    std::vector<std::string> errors;
    GameObject* root = nullptr;
    // An empty stack means no other build is running, so this is the outermost one and gets a
    // fresh budget.
    if (g_building.empty()) {
        g_objectsLeft = kMostObjects;
        g_toldTooMany = false;
    }
    // If A contains B and B contains A, the stack holds [A, B] when A is asked for again; that
    // inner A becomes an empty object and the recursion ends. Two copies of B side by side are
    // fine, because B is popped after the first.
    if (std::find(g_building.begin(), g_building.end(), doc.templatePath) != g_building.end()) {
        errors.push_back(doc.fileName + ": the prefab contains itself");
        root = world.CreateGameObject(doc.defaultName, parent);
    } else {
        // Pushed before building because nested builds check the stack while this one is still
        // running.
        g_building.push_back(doc.templatePath);
        root = Builder(world, doc, errors).Build(parent);
        g_building.pop_back();
    }
    // A template always gives an object, even one cut short.
    if (!root) root = world.CreateGameObject(doc.defaultName, parent);
    // Each level hands over its own errors as it ends, so a nested prefab's errors come before
    // those of the prefab that contains it.
    for (std::string& e : errors) {
        if (g_errorSink)
            g_errorSink->push_back(std::move(e));
        else
            Log::Error("prefab: {}", e);
    }
    return root;
}

// "enemies/tank" gives "tank"; a path without a slash is returned whole.
std::string BaseName(const std::string& path) {
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

// Registers nothing when the text cannot be parsed or its root is not an object. Faults deeper in
// the nodes are not looked for here; they appear when the template is built.
bool PrefabLoader::Register(World& world, const std::string& templatePath, std::string_view text,
                            const std::string& fileName, std::vector<std::string>& errors) {
    // Shared because the closure below outlives this call and must be copyable to be stored in a
    // std::function.
    auto doc = std::make_shared<PrefabDoc>();
    doc->templatePath = World::NormalizeAssetPath(templatePath);
    doc->fileName = fileName;
    doc->defaultName = BaseName(templatePath);
    JsonReadResult read = ReadAuthoredJson(text, fileName);
    if (!read.ok()) {
        errors.push_back(std::move(read.error));
        return false;
    }
    doc->root = std::move(*read.value);
    if (!doc->root.is_object()) {
        errors.push_back(fileName + ": a prefab must be one object (its root node)");
        return false;
    }
    world.RegisterTemplate(templatePath,
                           [doc](World& w, Transform* parent) { return BuildPrefab(w, *doc, parent); });
    return true;
}

// Finds faults by really building each template under an inactive holder and destroying the holder
// afterwards, instances included. The component readers run in full, so they and the resolvers
// have to be installed first.
void PrefabLoader::Check(World& world, const std::vector<std::string>& templatePaths,
                         std::vector<std::string>& errors) {
    for (const std::string& path : templatePaths) {
        GameObject* holder = world.CreateGameObject("prefab check");
        holder->SetActive(false);
        // The previous sink is put back after each template, so errors from later builds go where
        // they went before.
        std::vector<std::string>* outer = g_errorSink;
        g_errorSink = &errors;
        world.Instantiate(path, holder->transform);
        g_errorSink = outer;
        world.DestroyImmediate(holder);
    }
}

PrefabLoadReport PrefabLoader::LoadAll(World& world, const AssetSource& assets,
                                       const std::string& indexPath) {
    PrefabLoadReport report;
    auto indexText = assets.ReadText(indexPath);
    if (!indexText) {
        report.errors.push_back(indexPath + ": cannot be read");
        return report;
    }
    JsonReadResult read = ReadAuthoredJson(*indexText, indexPath);
    if (!read.ok()) {
        report.errors.push_back(std::move(read.error));
        return report;
    }
    const ojson& index = *read.value;
    // The test for the key comes before the lookup, because operator[] on a const JSON object
    // requires the key to exist.
    if (!index.is_object() || !index.contains("prefabs") || !index["prefabs"].is_array()) {
        report.errors.push_back(indexPath + ": must be {\"prefabs\": [\"folder/name.json\", ...]}");
        return report;
    }
    // "prefabs/index.json" gives "prefabs/". Without a slash, npos + 1 wraps to 0 and the folder
    // is empty, so files are looked up beside the index.
    std::string folder = indexPath.substr(0, indexPath.rfind('/') + 1);
    for (const ojson& entry : index["prefabs"]) {
        // The kind is tested first because get would throw on anything but a text. The length test
        // turns away a bare ".json", which would leave an empty template path.
        if (!entry.is_string() || entry.get<std::string>().size() <= 5 ||
            !entry.get<std::string>().ends_with(".json")) {
            report.errors.push_back(indexPath + ": entry " + entry.dump() + " is not a .json file name");
            continue;
        }
        const std::string relative = entry.get<std::string>();
        const std::string file = folder + relative;
        auto text = assets.ReadText(file);
        if (!text) {
            report.errors.push_back(file + ": cannot be read");
            continue;
        }
        // Drops the five characters of ".json": "enemies/tank.json" registers as "enemies/tank",
        // without the index's folder.
        std::string path = relative.substr(0, relative.size() - 5);
        // One definition per template: a second one would silently replace the first.
        if (world.HasTemplate(path)) {
            report.errors.push_back(file + ": a template is already registered at '" + path +
                                    "' (in code or by another file); keep one definition");
            continue;
        }
        // Only templates that registered are listed, so the check below never tries one whose file
        // failed.
        if (Register(world, path, *text, file, report.errors)) report.templates.push_back(path);
    }
    // Waits until every file is registered, since a prefab may contain one listed after it;
    // checked inside the loop, that one would be reported as missing.
    Check(world, report.templates, report.errors);
    // A prefab used inside others reports its faults once per use: keep the first of each.
    std::vector<std::string> unique;
    // Compares whole messages and keeps them in the order they first appeared.
    for (std::string& e : report.errors)
        if (std::find(unique.begin(), unique.end(), e) == unique.end()) unique.push_back(std::move(e));
    report.errors = std::move(unique);
    return report;
}

}  // namespace engine
