// Base of the collision volumes. A collider takes part in physics while it is enabled on an
// active object; a trigger collider reports OnTriggerEnter / Stay / Exit to the components of
// both objects when it overlaps another collider and at least one of the two has a body.
#pragma once

#include <cstdint>
#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/physics/Shapes.h"

namespace engine {

class Rigidbody;

class Collider : public Component {
  public:
    bool isTrigger = false;
    glm::vec3 center{0.0f};  // offset in the object's local space

    // The enabled body on this object or the nearest parent that has one; null for a static
    // collider.
    Rigidbody* attachedRigidbody() const;
    // The volume in world space, from the transform's current position, rotation and scale.
    virtual WorldShape worldShape() const = 0;
    Aabb bounds() const { return worldShape().Bounds(); }

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    ~Collider() override;

  private:
    friend class PhysicsWorld;
    // Which components of this object override each trigger callback: the union of their
    // callbacks and, per callback (Enter, Stay, Exit), the first and last such component.
    // Kept while the object's list of components is the one it was worked out from.
    struct Listeners {
        uint64_t additions = ~0ull;
        size_t componentCount = 0;
        uint8_t callbacks = 0;
        uint32_t first[3] = {};
        uint32_t last[3] = {};
    };
    const Listeners& listeners() const;
    Rigidbody* FindBody() const;
    uint32_t serial_ = 0;  // order of first registration; orders trigger callbacks
    bool registered_ = false;
    size_t physicsIndex_ = 0;
    int32_t proxyIndex_ = -1;  // its slot at the last step that gathered it (still its own only
                               // while that slot holds it), -1 when never or since forgotten
    // The body last found, kept while no parent and no body changed.
    mutable Rigidbody* body_ = nullptr;
    mutable uint64_t bodyHierarchy_ = ~0ull;
    mutable uint64_t bodyRegistrations_ = ~0ull;
    mutable Listeners listeners_;
};

}  // namespace engine
