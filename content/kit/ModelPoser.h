// Poses a model's pivots procedurally from its animator: each pivot has a role (hips, legs,
// arms, gun...) and every frame gets its rest pose plus an offset computed from the current
// state and the time in its clip: an idle bob, a walk swing of arms and legs, a recoil of the
// gun arm, a flinch, a fall-over and a victory jump. Cross-fades blend the two states' poses.
#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace engine {
class Animator;
class Transform;
}  // namespace engine

namespace content::kit {

enum class PoseRole {
    Hips,
    Spine,
    Head,
    ArmL,
    ArmR,
    LegL,
    LegR,
    Leg,
    Crawl,
    WingL,
    WingR,
    Tail,
    Gun,
    Spin,
    None
};
enum class PoseKind { Idle, Walk, Attack, Hit, Die, Win, Skill };

PoseRole PoseRoleNamed(std::string_view role);
// The pose family of an animator state ("ZombieA_walk" walks, "ZombieA_hited" flinches...).
PoseKind PoseKindOf(std::string_view state);

// An offset from the rest pose: Euler degrees applied after the rest rotation, and a
// position offset in the parent's space.
struct PoseDelta {
    glm::vec3 euler{0.0f};
    glm::vec3 offset{0.0f};
};

struct PoseInput {
    PoseKind kind = PoseKind::Idle;
    float cycle = 0;       // 0..1 through the clip (wrapped for loops, held at 1 at the end)
    float seconds = 0;     // seconds into the clip
    float restHeight = 0;  // the hips' rest height, for falling to the ground
    bool biped = true;     // two legs; four-legged and eight-legged models roll over instead
};

PoseDelta PoseFor(PoseRole role, float phase, const PoseInput& input);

class ModelPoser : public engine::Component {
  public:
    engine::Ref<engine::Animator> animator;

    // Adds a pivot; its current local pose is its rest pose.
    void AddPivot(engine::Transform* pivot, std::string_view role, float phase);
    // Applies the animator's current pose (LateUpdate calls it, after the animator advanced).
    void Pose();
    int pivotCount() const { return static_cast<int>(pivots_.size()); }

    void LateUpdate() override { Pose(); }
    std::string TypeName() const override { return "ModelPoser"; }

  private:
    struct Pivot {
        engine::Ref<engine::Transform> transform;
        PoseRole role;
        float phase;
        glm::vec3 restPosition;
        glm::quat restRotation;
    };
    PoseInput InputFor(std::string_view state, float seconds, float length, bool loop) const;

    std::vector<Pivot> pivots_;
    float restHeight_ = 0;
    bool biped_ = false;
};

}  // namespace content::kit
