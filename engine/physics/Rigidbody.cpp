/*
 * Carries a body's motion between physics steps. Continuous pushes and requested moves are stored
 * until PhysicsWorld calls Integrate, which applies the moves first, then turns the stored
 * acceleration into velocity and velocity into a new transform. Enabling registers the body with
 * PhysicsWorld and disabling removes it, so stored input waits while the body is out.
 */
#include "engine/physics/Rigidbody.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

namespace {
// Keeps the division in AddForce finite when mass is zero or negative.
constexpr float kMinMass = 1e-6f;
}

// Force and Acceleration wait for Integrate to scale them by dt; the other modes change velocity
// at once. With mass 2 and dt 0.02, a Force of 10 adds 0.1, an Impulse of 10 adds 5.
void Rigidbody::AddForce(const glm::vec3& force, ForceMode mode) {
    if (isKinematic) return;
    float invMass = 1.0f / std::max(mass, kMinMass);
    switch (mode) {
        case ForceMode::Force:
            accumulatedAcceleration_ += force * invMass;
            break;
        case ForceMode::Acceleration:
            accumulatedAcceleration_ += force;
            break;
        case ForceMode::Impulse:
            velocity += force * invMass;
            break;
        case ForceMode::VelocityChange:
            velocity += force;
            break;
    }
}

// A later call before the next step replaces this target; velocity is left alone.
void Rigidbody::MovePosition(const glm::vec3& p) {
    pendingPosition_ = p;
    hasPendingPosition_ = true;
}

glm::vec3 Rigidbody::position() const {
    return transform->position();
}

void Rigidbody::OnEnable() {
    // A pooled object comes back still: a push it took in its last step must not carry over.
    velocity = angularVelocity = accumulatedAcceleration_ = glm::vec3(0.0f);
    world().GetSystem<PhysicsWorld>().Register(this);
}

void Rigidbody::OnDisable() {
    if (auto* physics = world().FindSystem<PhysicsWorld>()) physics->Unregister(this);
}

void Rigidbody::OnDestroy() {
    OnDisable();
}

Rigidbody::~Rigidbody() {
    // PhysicsWorld's destructor clears registered_, so a body outliving it skips the world lookup.
    if (registered_) OnDisable();
}

void Rigidbody::ApplyPendingMoves() {
    if (hasPendingPosition_) transform->SetPosition(pendingPosition_);
    if (hasPendingRotation_) transform->SetRotation(pendingRotation_);
    hasPendingPosition_ = hasPendingRotation_ = false;
}

void Rigidbody::Integrate(float dt, const glm::vec3& gravity) {
    ApplyPendingMoves();
    if (isKinematic) {
        accumulatedAcceleration_ = glm::vec3(0.0f);
        return;
    }
    // Semi-implicit Euler: the new velocity moves the body, which keeps orbits and springs
    // stable. Drag as 1 / (1 + drag * dt) never reverses a velocity however large it is.
    glm::vec3 acceleration = accumulatedAcceleration_ + (useGravity ? gravity : glm::vec3(0.0f));
    accumulatedAcceleration_ = glm::vec3(0.0f);
    velocity += acceleration * dt;
    // Drag 50 at dt 0.02 halves the velocity.
    velocity *= 1.0f / (1.0f + std::max(drag, 0.0f) * dt);
    if (velocity != glm::vec3(0.0f)) transform->SetPosition(transform->position() + velocity * dt);

    angularVelocity *= 1.0f / (1.0f + std::max(angularDrag, 0.0f) * dt);
    float speed = glm::length(angularVelocity);
    // Avoids dividing by a zero length when normalizing the axis.
    if (speed > 1e-9f) {
        glm::quat turn = glm::angleAxis(speed * dt, angularVelocity / speed);
        transform->SetRotation(turn * transform->rotation());
    }
}

}  // namespace engine
