// A behaviour attached to a game object. The world calls the lifecycle in a fixed order:
// Awake and OnEnable when the object first becomes active, Start once before the first
// Update, then FixedUpdate / Update / LateUpdate each frame, OnDisable on every deactivation
// and OnDestroy at the end-of-frame flush. Components are called in creation order.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string>
#include <type_traits>
#include <typeinfo>

#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace engine {

class GameObject;
class Transform;
class Collider;
class World;

// The per-frame callbacks the world calls; a component is listed only for those it overrides.
enum FrameCallback : uint8_t {
    kCallsUpdate = 1,
    kCallsFixedUpdate = 2,
    kCallsLateUpdate = 4,
    kCallsEveryFrameCallback = 7,
};

// The trigger callbacks the physics step calls; a component gets only those it overrides.
enum TriggerCallback : uint8_t {
    kCallsTriggerEnter = 1,
    kCallsTriggerStay = 2,
    kCallsTriggerExit = 4,
    kCallsEveryTriggerCallback = 7,
};

class Component : public Object {
  public:
    ~Component() override = default;

    GameObject* gameObject = nullptr;
    Transform* transform = nullptr;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    // Enabled and on an object that is active in the hierarchy.
    bool isActiveAndEnabled() const;

    // Starts a routine at once; it runs up to its first wait before this call returns. It stops
    // when this object is deactivated or destroyed.
    RoutineHandle StartRoutine(Routine routine);
    // Runs here a routine that uses owner's members (a persistent runner posting for a client):
    // it stops, never to resume, as soon as either object is deactivated or destroyed.
    RoutineHandle StartRoutine(Routine routine, Component& owner);
    void StopRoutine(RoutineHandle handle);
    // Stops the routines running here and those running elsewhere on this object's behalf.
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

    // The trigger callbacks this component overrides (TriggerCallback bits); none for a
    // transform.
    uint8_t triggerCallbacks() const { return lifecycle_ ? triggerCallbacks_ : 0; }
    // Counts components added to objects anywhere, so what is worked out from an object's
    // components can be kept while this and the length of its list stay the same (a component
    // leaving only ever shortens the list).
    static uint64_t additionCount() { return additions_.load(std::memory_order_relaxed); }

  private:
    friend class World;
    friend class GameObject;
    // Called as the component is added to an object, with the trigger callbacks it overrides.
    void MarkAdded(uint8_t triggerCallbacks) {
        triggerCallbacks_ = triggerCallbacks;
        additions_.fetch_add(1, std::memory_order_relaxed);
    }
    static inline std::atomic<uint64_t> additions_{0};
    World* world_ = nullptr;
    const std::type_info* type_ = nullptr;  // the dynamic type, read once when attached
    uint8_t frameCallbacks_ = kCallsEveryFrameCallback;
    uint8_t triggerCallbacks_ = kCallsEveryTriggerCallback;
    size_t listIndex_[3] = {0, 0, 0};  // slots in the world's Update, FixedUpdate, LateUpdate lists
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool startQueued_ = false;
    bool enableCalled_ = false;  // OnEnable delivered and not yet matched by OnDisable
    // Routines this component runs or guards, not yet collected: deactivating a pooled tree
    // skips the routine list for the many components that never started one.
    mutable int routinesHeld_ = 0;

  protected:
    bool lifecycle_ = true;  // false for transforms, which have no callbacks
};

template <class T>
class Ref;

// Which frame callbacks T overrides, seen from its declarations: a callback T (or a base
// between it and Component) declares counts, so does one it declares out of reach (private),
// since that can only be an override.
template <class T>
constexpr uint8_t FrameCallbacksOf() {
    using Plain = void (Component::*)();
    uint8_t mask = 0;
    if constexpr (requires { &T::Update; }) {
        if constexpr (!std::is_same_v<decltype(&T::Update), Plain>) mask |= kCallsUpdate;
    } else {
        mask |= kCallsUpdate;
    }
    if constexpr (requires { &T::FixedUpdate; }) {
        if constexpr (!std::is_same_v<decltype(&T::FixedUpdate), Plain>) mask |= kCallsFixedUpdate;
    } else {
        mask |= kCallsFixedUpdate;
    }
    if constexpr (requires { &T::LateUpdate; }) {
        if constexpr (!std::is_same_v<decltype(&T::LateUpdate), Plain>) mask |= kCallsLateUpdate;
    } else {
        mask |= kCallsLateUpdate;
    }
    return mask;
}

// Which trigger callbacks T overrides, by the same rule as FrameCallbacksOf.
template <class T>
constexpr uint8_t TriggerCallbacksOf() {
    using Plain = void (Component::*)(Collider*);
    uint8_t mask = 0;
    if constexpr (requires { &T::OnTriggerEnter; }) {
        if constexpr (!std::is_same_v<decltype(&T::OnTriggerEnter), Plain>) mask |= kCallsTriggerEnter;
    } else {
        mask |= kCallsTriggerEnter;
    }
    if constexpr (requires { &T::OnTriggerStay; }) {
        if constexpr (!std::is_same_v<decltype(&T::OnTriggerStay), Plain>) mask |= kCallsTriggerStay;
    } else {
        mask |= kCallsTriggerStay;
    }
    if constexpr (requires { &T::OnTriggerExit; }) {
        if constexpr (!std::is_same_v<decltype(&T::OnTriggerExit), Plain>) mask |= kCallsTriggerExit;
    } else {
        mask |= kCallsTriggerExit;
    }
    return mask;
}

}  // namespace engine
