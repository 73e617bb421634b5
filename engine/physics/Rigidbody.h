// A body the physics step moves: velocity, mass, drag and forces. Kinematic bodies are moved
// only by game code (MovePosition or the transform) but still make their colliders report
// trigger contacts. The arena is flat, so gravity is off unless a body asks for it.
#pragma once

#include <cstdint>
#include <cstring>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Component.h"

namespace engine {

enum class ForceMode {
    Force,           // newtons, spread over the next step: dv = F / mass * dt
    Acceleration,    // like Force but ignoring mass: dv = a * dt
    Impulse,         // an instant push: dv = F / mass, at once
    VelocityChange,  // an instant velocity change ignoring mass: dv = F, at once
};

class Rigidbody : public Component {
  public:
    glm::vec3 velocity{0.0f};
    glm::vec3 angularVelocity{0.0f};  // radians per second about world axes
    float mass = 1.0f;
    float drag = 0.0f;  // fraction of velocity lost per second (1 / (1 + drag * dt) per step)
    float angularDrag = 0.05f;
    bool isKinematic = false;
    bool useGravity = false;

    // Ignored on kinematic bodies, which only game code moves.
    void AddForce(const glm::vec3& force, ForceMode mode = ForceMode::Force);
    // Moves the body to a world position at the next physics step, for kinematic movement
    // that should be seen by the trigger tests of that step.
    void MovePosition(const glm::vec3& position);
    glm::vec3 position() const;

    // Activation leaves the body still: no velocity and no force waiting for the next step.
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    ~Rigidbody() override;

    // Counts every body joining or leaving the physics of any world.
    static uint64_t registrationCount() { return registrations_; }

  private:
    friend class PhysicsWorld;
    static inline uint64_t registrations_ = 0;
    void Integrate(float dt, const glm::vec3& gravity);
    // Whether a step of an ordinary length (finite, not negative) leaves the body exactly as
    // it is: no move waiting, nothing pulling it, and velocities and forces all zero bits
    // (a negative zero would come out of the step's sums as a positive one). Most of a crowd
    // stands or walks by its own code.
    bool AtRest() const {
        uint32_t bits[9];
        std::memcpy(bits, &velocity, sizeof(glm::vec3));
        std::memcpy(bits + 3, &angularVelocity, sizeof(glm::vec3));
        std::memcpy(bits + 6, &accumulatedAcceleration_, sizeof(glm::vec3));
        uint32_t any = 0;
        for (uint32_t b : bits) any |= b;
        return any == 0 && !hasPendingPosition_ && !hasPendingRotation_ && !isKinematic && !useGravity &&
               drag == drag && angularDrag == angularDrag;  // a NaN drag would spoil the zeros
    }
    void ApplyPendingMoves();

    glm::vec3 accumulatedAcceleration_{0.0f};  // from Force and Acceleration since the last step
    glm::vec3 pendingPosition_{0.0f};
    glm::quat pendingRotation_{1, 0, 0, 0};
    bool hasPendingPosition_ = false;
    bool hasPendingRotation_ = false;
    bool registered_ = false;
    size_t physicsIndex_ = 0;
};

}  // namespace engine
