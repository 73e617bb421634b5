#include "engine/physics/Collider.h"

#include <algorithm>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

namespace engine {

Rigidbody* Collider::attachedRigidbody() const {
    // Bodies change only by being enabled, disabled or destroyed (which registers or drops
    // them) or by a parent changing; one marked for destruction is looked past at once.
    if (bodyHierarchy_ == Transform::hierarchyVersion() &&
        bodyRegistrations_ == Rigidbody::registrationCount() && (!body_ || !body_->destroying()))
        return body_;
    body_ = FindBody();
    bodyHierarchy_ = Transform::hierarchyVersion();
    bodyRegistrations_ = Rigidbody::registrationCount();
    return body_;
}

Rigidbody* Collider::FindBody() const {
    for (Transform* t = transform; t; t = t->parent()) {
        // The typed lookup answers from the component's type; a second body on one object
        // (the first disabled) is rare enough for the full walk.
        Rigidbody* first = t->gameObject->GetComponent<Rigidbody>();
        if (!first) continue;
        if (first->enabled()) return first;
        for (Rigidbody* body : t->gameObject->GetComponents<Rigidbody>())
            if (body->enabled()) return body;
    }
    return nullptr;
}

const Collider::Listeners& Collider::listeners() const {
    const auto& components = gameObject->components();
    // A component added anywhere, or one of this object's leaving, changes the list.
    if (listeners_.additions == Component::additionCount() && listeners_.componentCount == components.size())
        return listeners_;
    Listeners found;
    found.additions = Component::additionCount();
    found.componentCount = components.size();
    for (size_t i = 0; i < components.size(); ++i) {
        uint8_t callbacks = components[i]->triggerCallbacks();
        for (int k = 0; k < 3; ++k) {
            if (!(callbacks & (1u << k))) continue;
            if (!(found.callbacks & (1u << k))) found.first[k] = static_cast<uint32_t>(i);
            found.last[k] = static_cast<uint32_t>(i);
        }
        found.callbacks |= callbacks;
    }
    listeners_ = found;
    return listeners_;
}

void Collider::OnEnable() {
    bodyHierarchy_ = ~0ull;  // bodies may have changed while this collider was away
    world().GetSystem<PhysicsWorld>().Register(this);
}

void Collider::OnDisable() {
    if (auto* physics = world().FindSystem<PhysicsWorld>()) physics->Unregister(this);
}

void Collider::OnDestroy() {
    OnDisable();
}

Collider::~Collider() {
    if (!registered_) return;
    if (auto* physics = world().FindSystem<PhysicsWorld>())
        physics->Unregister(this, PhysicsWorld::ExitNotice::Skip);
}

WorldShape SphereCollider::worldShape() const {
    WorldShape shape;
    shape.type = ShapeType::Sphere;
    shape.sphere.center = transform->TransformPoint(center);
    glm::vec3 scale = glm::abs(transform->lossyScale());
    shape.sphere.radius = std::abs(radius) * std::max({scale.x, scale.y, scale.z});
    return shape;
}

WorldShape BoxCollider::worldShape() const {
    WorldShape shape;
    shape.type = ShapeType::Box;
    shape.box.center = transform->TransformPoint(center);
    glm::mat3 rotation = glm::mat3_cast(transform->rotation());
    for (int i = 0; i < 3; ++i) shape.box.axes[i] = rotation[i];
    shape.box.halfExtents = 0.5f * glm::abs(size * transform->lossyScale());
    return shape;
}

}  // namespace engine
