// Readers that turn a prefab's component entry into a component: the engine's own types
// (colliders, bodies, particles, animator, audio, meshes) are built in, and each game
// subsystem registers its behaviours by type name before the prefabs load:
//
//   engine::ComponentRegistry::Register("EnemyMove", [](engine::GameObject& go, const engine::PrefabFields&
//   f) {
//       auto* c = go.AddComponent<EnemyMove>();
//       c->speed = f.Float("speed", c->speed);
//   });
//
// Names the engine cannot know itself (sound clips, animator controllers) go through
// resolvers that content installs.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/PrefabFields.h"

namespace engine {

struct AudioClip;
class AnimatorController;

using ComponentReader = std::function<void(GameObject& object, const PrefabFields& fields)>;
using ClipResolver = std::function<std::shared_ptr<AudioClip>(const std::string& name)>;
using ControllerResolver = std::function<std::shared_ptr<const AnimatorController>(const std::string& name)>;

class ComponentRegistry {
  public:
    // Registers (or replaces) the reader of a type name.
    static void Register(std::string type, ComponentReader reader);
    // The reader of a type, built-in or registered; null when unknown.
    static const ComponentReader* Find(std::string_view type);
    static bool Has(std::string_view type) { return Find(type) != nullptr; }

    // "clip" of an AudioSource: a sound's name; "controller" of an Animator.
    static void SetClipResolver(ClipResolver resolver);
    static void SetControllerResolver(ControllerResolver resolver);
    static std::shared_ptr<AudioClip> ResolveClip(const std::string& name);
    static std::shared_ptr<const AnimatorController> ResolveController(const std::string& name);
};

}  // namespace engine
