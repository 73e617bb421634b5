// Reads the model descriptions, builds their object trees and registers their templates.
#include "content/kit/ModelLibrary.h"

#include <fmt/format.h>

#include <map>
#include <unordered_map>

#include "content/Content.h"
#include "content/kit/ModelPoser.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/assets/AssetSource.h"
#include "engine/assets/AuthoredJson.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/math/Mathf.h"

namespace content::kit {

using engine::PrimitiveShape;
using json = engine::AuthoredJson;

// Turns authored model descriptions into object trees that a world can instantiate by path. An
// index names the model files; each is parsed into a flat list of nodes, given one pose sheet and
// registered as a template that builds its instances from that shared description. Parents precede
// children in the list, a rule the parser enforces and the builder relies on. Readers signal bad
// input by throwing, and the parser turns that into a message, so one bad file is reported and the
// others still load. Controllers, decorators and the lookup table are process-wide.
int ModelDesc::partCount() const {
    int n = 0;
    for (const ModelNode& node : nodes) n += node.hasShape ? 1 : 0;
    return n;
}

namespace {

// Thrown by the readers below and caught in ParseModel, so that readers can return plain values
// instead of passing errors along.
struct ParseFailure {
    std::string message;
};

std::optional<ModelKind> KindNamed(std::string_view name) {
    static const std::map<std::string_view, ModelKind> kinds = {{"hero", ModelKind::Hero},
                                                                {"partner", ModelKind::Partner},
                                                                {"enemy", ModelKind::Enemy},
                                                                {"boss", ModelKind::Boss},
                                                                {"scenery", ModelKind::Scenery}};
    auto it = kinds.find(name);
    if (it == kinds.end()) return std::nullopt;
    return it->second;
}

std::optional<PrimitiveShape> ShapeNamed(std::string_view name) {
    static const std::map<std::string_view, PrimitiveShape> shapes = {{"box", PrimitiveShape::Box},
                                                                      {"cylinder", PrimitiveShape::Cylinder},
                                                                      {"sphere", PrimitiveShape::Sphere},
                                                                      {"capsule", PrimitiveShape::Capsule},
                                                                      {"cone", PrimitiveShape::Cone}};
    auto it = shapes.find(name);
    if (it == shapes.end()) return std::nullopt;
    return it->second;
}

glm::vec3 ReadVec3(const json& node, const char* key, glm::vec3 fallback) {
    auto it = node.find(key);
    // Only an absent member takes the fallback; one that is present but malformed fails the whole
    // model, so a typing slip does not pass as a default.
    if (it == node.end()) return fallback;
    std::optional<float> parts[3];
    bool ok = it->is_array() && it->size() == 3;
    // Stops at the first element that is not a finite number. The dereferences below are reached
    // only when all three parts were set.
    for (size_t i = 0; ok && i < 3; ++i) ok = (parts[i] = engine::FiniteFloat((*it)[i])).has_value();
    if (!ok) throw ParseFailure{fmt::format("'{}' must be an array of three numbers", key)};
    return {*parts[0], *parts[1], *parts[2]};
}

float ReadFloat(const json& node, const char* key, float fallback) {
    auto it = node.find(key);
    if (it == node.end()) return fallback;
    std::optional<float> number = engine::FiniteFloat(*it);
    if (!number) throw ParseFailure{fmt::format("'{}' must be a number", key)};
    return *number;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

glm::vec4 ReadColor(const std::string& text) {
    if (text.size() != 7 && text.size() != 9) throw ParseFailure{"colour '" + text + "' is not #RRGGBB[AA]"};
    if (text[0] != '#') throw ParseFailure{"colour '" + text + "' must start with #"};
    glm::vec4 c{1.0f};
    // One pass for each pair of digits: seven characters give i = 0 to 2 and leave alpha at 1,
    // nine also give i = 3 for alpha. The pair "80" becomes 128 / 255, about 0.5.
    for (size_t i = 0; i * 2 + 1 < text.size(); ++i) {
        int hi = HexDigit(text[1 + i * 2]), lo = HexDigit(text[2 + i * 2]);
        if (hi < 0 || lo < 0) throw ParseFailure{"colour '" + text + "' has a non-hex digit"};
        c[static_cast<int>(i)] = static_cast<float>(hi * 16 + lo) / 255.0f;
    }
    return c;
}

// A text member; `fallback` stands in for a missing one, and without it the member is required.
// Errors name the node ("(model)" for the file's own fields) and the field.
std::string ReadText(const json& j, const char* key, const std::string& node,
                     std::optional<std::string> fallback = std::nullopt) {
    auto it = j.find(key);
    if (it == j.end()) {
        if (fallback) return *fallback;
        throw ParseFailure{engine::AuthoredError("", node, key, "is missing")};
    }
    if (!it->is_string()) throw ParseFailure{engine::AuthoredError("", node, key, "must be a text")};
    return it->get<std::string>();
}

bool ReadFlag(const json& j, const char* key, const std::string& node, bool fallback) {
    auto it = j.find(key);
    if (it == j.end()) return fallback;
    if (!it->is_boolean()) throw ParseFailure{engine::AuthoredError("", node, key, "must be true or false")};
    return it->get<bool>();
}

// Reads one node against those already accepted. The map holds only earlier names, and `earlier`
// is the list those indices point into.
ModelNode ReadNode(const json& j, const std::unordered_map<std::string, int>& indexByName,
                   const std::vector<ModelNode>& earlier) {
    if (!j.is_object()) throw ParseFailure{"nodes: every node must be an object"};
    ModelNode node;
    // Until the name is known, an error can only cite the node by its place, such as nodes[3];
    // later errors use the name.
    node.name = ReadText(j, "name", "nodes[" + std::to_string(earlier.size()) + "]");
    if (node.name.empty()) throw ParseFailure{"a node has an empty name"};
    if (indexByName.count(node.name)) throw ParseFailure{"node '" + node.name + "' appears twice"};
    std::string parent = ReadText(j, "parent", node.name, "");
    if (!parent.empty()) {
        // Because a node enters the map only after it has been read, this lookup rejects forward
        // references and a node naming itself, which also makes cycles impossible.
        auto it = indexByName.find(parent);
        if (it == indexByName.end())
            throw ParseFailure{"node '" + node.name + "' names parent '" + parent +
                               "', which is not defined before it"};
        // AddPart puts a shape's size into its object's local scale, and children would inherit
        // that scale and be stretched with it.
        if (earlier[it->second].hasShape)
            throw ParseFailure{"node '" + node.name + "' has the shape node '" + parent +
                               "' as parent; put both under a pivot instead"};
        node.parent = it->second;
    }
    node.position = ReadVec3(j, "pos", glm::vec3(0.0f));
    node.euler = ReadVec3(j, "rot", glm::vec3(0.0f));
    node.role = ReadText(j, "role", node.name, "");
    node.phase = ReadFloat(j, "phase", 0.0f);
    // A node without a shape is a bare pivot; its size, colour and outline are not looked at, even
    // if the file gives them.
    if (j.contains("shape")) {
        const std::string shape = ReadText(j, "shape", node.name);
        auto known = ShapeNamed(shape);
        if (!known) throw ParseFailure{"node '" + node.name + "' has the unknown shape '" + shape + "'"};
        node.hasShape = true;
        node.shape = *known;
        node.size = ReadVec3(j, "size", glm::vec3(1.0f));
        node.color = ReadColor(ReadText(j, "color", node.name, "#FFFFFF"));
        node.outline = ReadFlag(j, "outline", node.name, true);
    }
    return node;
}

ModelDesc ReadModel(const json& j) {
    if (!j.is_object()) throw ParseFailure{"a model file must be one object"};
    ModelDesc desc;
    desc.name = ReadText(j, "name", "(model)");
    desc.templatePath = ReadText(j, "template", "(model)", "");
    // The path is what the world registers the template under, so a missing one and an empty one
    // are refused alike.
    if (desc.templatePath.empty()) throw ParseFailure{"the model has no template path"};
    // A missing kind is read as an empty text, which matches no entry and so ends in the same
    // error as an unknown name.
    auto kind = KindNamed(ReadText(j, "kind", "(model)", ""));
    if (!kind) throw ParseFailure{"the model's kind must be hero, partner, enemy, boss or scenery"};
    desc.kind = *kind;
    auto nodes = j.find("nodes");
    if (nodes == j.end() || !nodes->is_array())
        throw ParseFailure{engine::AuthoredError("", "(model)", "nodes", "must be an array of nodes")};
    std::unordered_map<std::string, int> indexByName;
    for (const json& n : *nodes) {
        desc.nodes.push_back(ReadNode(n, indexByName, desc.nodes));
        // Stores the node's place in desc.nodes, the same numbering that node.parent uses and that
        // BuildModel applies to its created objects.
        indexByName[desc.nodes.back().name] = static_cast<int>(desc.nodes.size()) - 1;
    }
    return desc;
}

// The list is created on the first call, whichever caller comes first, and returned by reference
// so that adding and clearing act on the same one.
std::vector<std::pair<ModelKind, ModelDecorator>>& Decorators() {
    static std::vector<std::pair<ModelKind, ModelDecorator>> decorators;
    return decorators;
}

// Each model is entered under its name and under its normalized template path. Registering the
// same key again replaces the entry, while holders of the earlier description keep theirs.
std::unordered_map<std::string, std::shared_ptr<const ModelDesc>>& Registered() {
    static std::unordered_map<std::string, std::shared_ptr<const ModelDesc>> models;
    return models;
}

// Hero: a loop of idling; "attack" held while the bool is set (one clip per shot at the
// cool-down's speed); "dead" and "win" override everything.
std::shared_ptr<engine::AnimatorController> MakeHeroController(bool partner) {
    auto c = std::make_shared<engine::AnimatorController>();
    c->name = partner ? "partner" : "hero";
    c->AddState("idel", 1.6f).AddState("walk", 0.8f).AddState("attack", partner ? 0.3f : 0.18f, !partner);
    c->AddState("hit", 0.3f, false).AddState("die", 1.0f, false).AddState("win", 1.0f);
    c->AddBool("attack").AddBool("dead").AddTrigger("win");
    c->defaultState = "idel";
    c->AddAnyStateTransition("die").When(engine::AnimatorConditionMode::If, "dead");
    c->AddAnyStateTransition("win").When(engine::AnimatorConditionMode::If, "win");
    c->AddTransition("idel", "attack").When(engine::AnimatorConditionMode::If, "attack");
    if (partner) {
        // Without a condition, a partner's attack returns to rest even while the bool is still
        // set, and the transition above can then start the next one.
        c->AddTransition("attack", "idel");  // back to rest when the shot's clip ends
    } else {
        c->AddTransition("attack", "idel").When(engine::AnimatorConditionMode::IfNot, "attack");
    }
    c->AddTransition("hit", "idel");
    return c;
}

// Zombies stand for a moment when they appear and then walk ("move"); bosses stop on
// "stand"; a hit flinch and a skill return to walking when their clip ends.
std::shared_ptr<engine::AnimatorController> MakeEnemyController(bool boss) {
    using Mode = engine::AnimatorConditionMode;
    auto c = std::make_shared<engine::AnimatorController>();
    c->name = boss ? "boss" : "enemy";
    c->AddState("m_weapon_idle_A", 1.0f).AddState("ZombieA_walk", boss ? 1.4f : 1.0f);
    // No transition here leads into "ZombieA_hited", "skill" or "die"; they are entered by playing
    // the state by name, and all but "die" have a way out below.
    c->AddState("ZombieA_hited", 0.35f, false).AddState("attack", 0.6f, false).AddState("skill", 1.0f, false);
    c->AddState("die", 0.8f, false)
        .AddState("idel", 1.0f)
        .AddState("walk", 1.0f)
        .AddState("hit", 0.35f, false);
    c->AddTrigger("move").AddTrigger("stand").AddTrigger("attack");
    c->defaultState = "m_weapon_idle_A";
    c->AddAnyStateTransition("attack").When(Mode::If, "attack");
    c->AddAnyStateTransition("m_weapon_idle_A").When(Mode::If, "stand");
    // The trigger alone is not enough: the standing clip must also have reached 0.95 of its length
    // before the walk starts.
    c->AddTransition("m_weapon_idle_A", "ZombieA_walk").When(Mode::If, "move").ExitTime(0.95f);
    c->AddTransition("idel", "walk").When(Mode::If, "move");
    c->AddTransition("ZombieA_hited", "ZombieA_walk");
    c->AddTransition("hit", "walk");
    c->AddTransition("skill", "ZombieA_walk");
    // An attack ends in the standing pose and not in the walk, so "move" has to be triggered again
    // before the zombie walks on.
    c->AddTransition("attack", "m_weapon_idle_A");
    return c;
}

void AddPart(engine::World& world, const ModelNode& node, engine::GameObject* object) {
    auto* mesh = object->AddComponent<engine::MeshRenderer>();
    mesh->shape = node.shape;
    mesh->color = node.color;
    mesh->shader = node.outline ? "Toon/Basic Outline" : "Toon/Basic";
    mesh->outlineWidth = 0.025f;
    mesh->outlineColor = {0.08f, 0.06f, 0.05f, 1.0f};
    // The scale goes on the part's own object, which is harmless to the tree because ReadNode
    // refuses shape nodes as parents.
    object->transform->SetLocalScale(PrimitiveScale(node.shape, node.size));
    (void)world;
}

}  // namespace

// Returns nothing on failure and writes the reason to `error` when that is given. The message does
// not name the file; RegisterModels adds it.
std::optional<ModelDesc> ParseModel(std::string_view text, std::string* error) {
    engine::JsonReadResult read = engine::ReadAuthoredJson(text, "");
    if (!read.ok()) {
        if (error) *error = read.error;
        return std::nullopt;
    }
    try {
        return ReadModel(*read.value);
    } catch (const ParseFailure& f) {
        if (error) *error = f.message;
    } catch (const json::exception& e) {
        // Exceptions raised by the JSON library itself are turned into a message too, so the
        // caller sees one kind of failure.
        if (error) *error = e.what();
    }
    return std::nullopt;
}

glm::vec3 PrimitiveScale(PrimitiveShape shape, glm::vec3 size) {
    switch (shape) {
        case PrimitiveShape::Cylinder:
        case PrimitiveShape::Capsule:
        case PrimitiveShape::Cone:
            // Height is halved for these shapes, as suits a mesh two units tall at scale 1: a
            // cylinder of size (1, 3, 1) gets the scale (1, 1.5, 1).
            return {size.x, size.y * 0.5f, size.z};
        default:
            return size;
    }
}

// Each controller is built once and shared by the models of its kind, so it is handed out as
// const. Scenery gets null, which BuildModel takes to mean no animator and no poser.
std::shared_ptr<const engine::AnimatorController> ControllerFor(ModelKind kind) {
    static const auto hero = MakeHeroController(false);
    static const auto partner = MakeHeroController(true);
    static const auto enemy = MakeEnemyController(false);
    static const auto boss = MakeEnemyController(true);
    switch (kind) {
        case ModelKind::Hero:
            return hero;
        case ModelKind::Partner:
            return partner;
        case ModelKind::Enemy:
            return enemy;
        case ModelKind::Boss:
            return boss;
        case ModelKind::Scenery:
            break;
    }
    return nullptr;
}

// Adds a pivot for each node that has a role, in node order, with the node's authored position and
// rotation as its rest pose. BuildModel goes through the nodes in that same order when it binds
// the objects.
std::shared_ptr<PoseSheet> MakePoseSheet(const ModelDesc& desc) {
    auto sheet = std::make_shared<PoseSheet>();
    for (const ModelNode& node : desc.nodes)
        if (!node.role.empty())
            sheet->AddPivot(node.role, node.phase, node.position,
                            glm::normalize(engine::Mathf::Euler(node.euler)));
    return sheet;
}

engine::GameObject* BuildModel(engine::World& world, const ModelDesc& desc, engine::Transform* parent,
                               std::shared_ptr<PoseSheet> poses) {
    engine::GameObject* root = world.CreateGameObject(desc.name, parent);
    std::vector<engine::GameObject*> objects;
    objects.reserve(desc.nodes.size());
    for (const ModelNode& node : desc.nodes) {
        // A negative parent means the model's root. Otherwise the parent's object already exists,
        // since a node can only name one defined before it.
        engine::Transform* under = node.parent < 0 ? root->transform : objects[node.parent]->transform;
        engine::GameObject* object = world.CreateGameObject(node.name, under);
        object->transform->SetLocalPosition(node.position);
        object->transform->SetLocalRotation(engine::Mathf::Euler(node.euler));
        if (node.hasShape) AddPart(world, node, object);
        // Nodes without a shape are added as well, so that objects[i] always belongs to
        // desc.nodes[i].
        objects.push_back(object);
    }
    if (auto controller = ControllerFor(desc.kind)) {
        auto* animator = root->AddComponent<engine::Animator>();
        animator->controller = controller;
        auto* poser = root->AddComponent<ModelPoser>();
        poser->animator = animator;
        // Instances made from a template pass the sheet they share; a caller that passes none gets
        // a sheet built for this instance alone.
        poser->UseSheet(poses ? std::move(poses) : MakePoseSheet(desc));
        // Nothing of the fight reads an ordinary enemy's limbs: its collider, bar and effects
        // go by its root. Heroes, partners (whose shots leave the gun's pivot) and bosses
        // pose in every frame.
        if (desc.kind == ModelKind::Enemy) poser->when = PoseWhen::Drawn;
        // Binding waits until the whole tree exists. Nodes with no role, or with one that
        // PoseRoleNamed maps to None, are left out and keep their authored placement.
        for (size_t i = 0; i < desc.nodes.size(); ++i)
            if (!desc.nodes[i].role.empty() && PoseRoleNamed(desc.nodes[i].role) != PoseRole::None)
                poser->BindPivot(objects[i]->transform);
    }
    // Decorators run last and in the order they were added, so they find the full tree and, except
    // on scenery, the animator and poser in place.
    for (auto& [kind, decorate] : Decorators())
        if (kind == desc.kind) decorate(root, desc);
    return root;
}

// The list is read at each build, so a decorator also affects templates registered earlier, but
// not instances that already exist.
void AddModelDecorator(ModelKind kind, ModelDecorator decorator) {
    Decorators().emplace_back(kind, std::move(decorator));
}

void ClearModelDecorators() {
    Decorators().clear();
}

// Returns the models that were registered, in index order. A missing asset source or index only
// logs a warning and gives an empty list, whereas a malformed index or model file is reported as a
// load error.
std::vector<std::shared_ptr<const ModelDesc>> RegisterModels(engine::World& world) {
    std::vector<std::shared_ptr<const ModelDesc>> out;
    const engine::AssetSource* assets = world.services().assets;
    if (!assets) {
        engine::Log::Warn("models: no asset source, no model templates registered");
        return out;
    }
    auto indexText = assets->ReadText("models/index.json");
    if (!indexText) {
        engine::Log::Warn("models: models/index.json is missing, no model templates registered");
        return out;
    }
    engine::JsonReadResult read = engine::ReadAuthoredJson(*indexText, "models/index.json");
    // The order of the tests matters: the value is touched only after a successful read, and
    // "models" is looked up only in an object that contains it.
    if (!read.ok() || !read.value->is_object() || !read.value->contains("models") ||
        !(*read.value)["models"].is_array()) {
        content::ReportLoadError(read.ok() ? "models/index.json: must be {\"models\": [\"name.json\", ...]}"
                                           : read.error);
        return out;
    }
    const json& index = *read.value;
    for (const json& entry : index["models"]) {
        if (!entry.is_string()) {
            content::ReportLoadError("models/index.json: entry " + entry.dump() + " is not a file name");
            continue;
        }
        const std::string file = "models/" + entry.get<std::string>();
        auto text = assets->ReadText(file);
        std::string error;
        // An unreadable file leaves `error` empty, so the report below tests `text` to tell that
        // case from a parse failure.
        auto desc = text ? ParseModel(*text, &error) : std::nullopt;
        if (!desc) {
            content::ReportLoadError(engine::AuthoredError(file, "", "", text ? error : "cannot be read"));
            continue;
        }
        // From here the description is immutable and jointly owned by the template's builder, the
        // lookup table and the returned list.
        auto shared = std::make_shared<const ModelDesc>(std::move(*desc));
        // The model's instances share one sheet of sampled poses.
        auto poses = MakePoseSheet(*shared);
        world.RegisterTemplate(shared->templatePath,
                               [shared, poses](engine::World& w, engine::Transform* parent) {
                                   return BuildModel(w, *shared, parent, poses);
                               });
        Registered()[shared->name] = shared;
        Registered()[engine::World::NormalizeAssetPath(shared->templatePath)] = shared;
        out.push_back(shared);
    }
    return out;
}

std::shared_ptr<const ModelDesc> FindModel(std::string_view nameOrPath) {
    auto& models = Registered();
    // The text is tried as given first, which finds a model name or an already normalized path;
    // only then is it normalized and tried as a path. An unknown name gives null.
    if (auto it = models.find(std::string(nameOrPath)); it != models.end()) return it->second;
    if (auto it = models.find(engine::World::NormalizeAssetPath(std::string(nameOrPath))); it != models.end())
        return it->second;
    return nullptr;
}

}  // namespace content::kit
