// A behaviour attached to a game object. The world calls the lifecycle in a fixed order:
// Awake and OnEnable when the object first becomes active, Start once before the first
// Update, then FixedUpdate / Update / LateUpdate each frame, OnDisable on every deactivation
// and OnDestroy at the end-of-frame flush. Components are called in creation order.
#pragma once

#include <cstddef>
#include <string>

#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace engine {

class GameObject;
class Transform;
class Collider;
class World;

class Component : public Object {
public:
    ~Component() override = default;

    GameObject* gameObject = nullptr;
    Transform* transform = nullptr;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    // Enabled and on an object that is active in the hierarchy.
    bool isActiveAndEnabled() const;

    // Starts a routine at once; it runs up to its first wait before this call returns.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(RoutineHandle handle);
    void StopAllRoutines();

    World& world() const;

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void FixedUpdate() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnTriggerEnter(Collider* /*other*/) {}
    virtual void OnTriggerStay(Collider* /*other*/) {}
    virtual void OnTriggerExit(Collider* /*other*/) {}

    // Short type name used by dumps and logs; the demangled class name by default.
    virtual std::string TypeName() const;

private:
    friend class World;
    friend class GameObject;
    World* world_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool startQueued_ = false;
    bool enableCalled_ = false;  // OnEnable delivered and not yet matched by OnDisable
    size_t behaviourIndex_ = 0;  // slot in the world's update list

protected:
    bool lifecycle_ = true;  // false for transforms, which have no callbacks
};

template <class T>
class Ref;

}  // namespace engine
