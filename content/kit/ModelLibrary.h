// Models described as data (assets/models/*.json, listed in assets/models/index.json) and
// turned into templates: each model becomes a tree of MeshRenderer parts under pivot nodes,
// with an Animator holding the states its kind of actor is asked for and a ModelPoser that
// turns the pivots from the animator's state.
//
// A model file: {"name", "kind": hero|partner|enemy|boss|scenery, "template": asset path,
// "nodes": [...]}. A node has a unique "name", a "parent" ("" = the model's root), "pos" and
// "rot" (Euler degrees) relative to its parent, and either a pose "role" (hips, spine, head,
// armL, armR, legL, legR, leg and crawl with a "phase", wingL, wingR, tail, gun, spin) or a "shape"
// (box, cylinder, sphere, capsule, cone) with "size" (real extents: width, height, depth),
// "color" ("#RRGGBB" or "#RRGGBBAA") and "outline" (default true). Shape nodes have no
// children, so a part's size never stretches another part.
#pragma once

#include <functional>
#include <glm/glm.hpp>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/MeshRenderer.h"

namespace engine {
class AnimatorController;
class GameObject;
class Transform;
class World;
}  // namespace engine

namespace content::kit {

class PoseSheet;

enum class ModelKind { Hero, Partner, Enemy, Boss, Scenery };

struct ModelNode {
    std::string name;
    int parent = -1;  // index of an earlier node, -1 = the model's root
    glm::vec3 position{0.0f};
    glm::vec3 euler{0.0f};
    std::string role;
    float phase = 0;
    bool hasShape = false;
    engine::PrimitiveShape shape = engine::PrimitiveShape::Box;
    glm::vec3 size{1.0f};
    glm::vec4 color{1.0f};
    bool outline = true;
};

struct ModelDesc {
    std::string name;
    std::string templatePath;
    ModelKind kind = ModelKind::Scenery;
    std::vector<ModelNode> nodes;  // parents come before their children

    int partCount() const;
};

// Parses one model file. On failure returns nothing and, when given, says what is wrong
// (the JSON error with its byte offset, an unknown shape or parent, a shape node used as a
// parent, a repeated name).
std::optional<ModelDesc> ParseModel(std::string_view json, std::string* error = nullptr);

// The scale a primitive needs to show a part of these real extents (the engine's cylinder,
// capsule and cone are two units tall).
glm::vec3 PrimitiveScale(engine::PrimitiveShape shape, glm::vec3 size);

// The state machine every model of a kind shares (null for scenery). Hero: "idel", "walk",
// "attack", "hit", "die", "win" with bool "attack", bool "dead" and trigger "win". Partner:
// the same states, "attack" replayed per shot. Enemy and boss: the zombie clips the battle
// plays ("m_weapon_idle_A", "ZombieA_walk", "ZombieA_hited", "attack", "skill", "die") with
// triggers "move", "stand" and "attack", and the short names "idel", "walk", "hit".
std::shared_ptr<const engine::AnimatorController> ControllerFor(ModelKind kind);

// The pivots of a model's description, ready to be shared by its instances.
std::shared_ptr<PoseSheet> MakePoseSheet(const ModelDesc& desc);

// Builds a fresh instance under parent: the root is named after the model, the parts are
// on layer 0 with the outline toon shader, a child "shadows" when the model has one. The
// instance poses from the given sheet (made with MakePoseSheet from the same description),
// or from a sheet of its own.
engine::GameObject* BuildModel(engine::World& world, const ModelDesc& desc, engine::Transform* parent,
                               std::shared_ptr<PoseSheet> poses = nullptr);

// Called on every new instance of a kind after it is built, so game content can attach its
// behaviours (the gunner to heroes, for example) without the kit knowing them.
using ModelDecorator = std::function<void(engine::GameObject* root, const ModelDesc& desc)>;
void AddModelDecorator(ModelKind kind, ModelDecorator decorator);
void ClearModelDecorators();

// Reads models/index.json and every model it lists through the world's asset source and
// registers a template per model. Returns the models registered; unreadable or malformed
// files are logged and skipped (the rest still register). Also keeps the descriptions for
// FindModel.
std::vector<std::shared_ptr<const ModelDesc>> RegisterModels(engine::World& world);

// A description registered by RegisterModels, by model name ("hero3") or template path.
std::shared_ptr<const ModelDesc> FindModel(std::string_view nameOrPath);

}  // namespace content::kit
