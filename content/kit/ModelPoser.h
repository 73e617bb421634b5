// Poses a model's pivots procedurally from its animator: each pivot has a role (hips, legs,
// arms, gun...) and every frame gets its rest pose plus an offset computed from the current
// state and the time in its clip: an idle bob, a walk swing of arms and legs, a recoil of the
// gun arm, a flinch, a fall-over and a victory jump. Cross-fades blend the two states' poses.
// The instances of one model share their sampled poses (PoseSheet).
#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace engine {
class World;
class Animator;
class AnimatorController;
struct AnimatorState;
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

// The pivots a model's instances share (role, phase and rest pose, in the order the poser
// binds its transforms) and the poses sampled from them so far. Poses depend only on the
// pivots, the animator state and the time in its clip, so every instance of a model in the
// same state at the same moment of its clip takes the same sample: a crowd of zombies walks
// on a few hundred stored poses instead of working out each pivot's turn every frame.
// Clip time is taken in steps of kStep seconds, finer than a frame.
class PoseSheet {
  public:
    static constexpr float kStep = 1.0f / 120.0f;

    struct Definition {
        PoseRole role;
        float phase;
        glm::vec3 restPosition;
        glm::quat restRotation;
    };
    // A pivot's local pose.
    struct Local {
        glm::quat rotation;
        glm::vec3 position;
    };

    // Adds a pivot definition; an unknown role adds nothing and answers false.
    bool AddPivot(std::string_view role, float phase, const glm::vec3& restPosition,
                  const glm::quat& restRotation);
    int pivotCount() const { return static_cast<int>(pivots_.size()); }
    const std::vector<Definition>& pivots() const { return pivots_; }

    // The pivots' local poses (one per pivot, in order) for a state of the controller at
    // seconds into its clip; sampled on first use. Null for a state the controller lacks.
    const Local* Sample(const engine::AnimatorController& controller, int state, float seconds);
    // The pose input for a state at seconds into its clip (wrapped for loops, held at the end
    // otherwise).
    PoseInput InputFor(PoseKind kind, float seconds, float length, bool loop) const;

  private:
    struct StateSamples {
        PoseKind kind = PoseKind::Idle;
        float length = 0;
        bool loop = false;
        int count = 0;               // samples from 0 s to the clip's end
        std::vector<Local> poses;    // count x pivots
        std::vector<uint8_t> ready;  // per sample
    };
    void Bind(const engine::AnimatorController& controller);

    std::vector<Definition> pivots_;
    float restHeight_ = 0;
    bool biped_ = false;
    const engine::AnimatorController* controller_ = nullptr;
    void Prepare(StateSamples& s, const engine::AnimatorState& clip) const;
    [[gnu::noinline]] void Fill(StateSamples& s, int at, Local* poses) const;
    std::vector<StateSamples> states_;
};

// When a poser poses its pivots each frame.
enum class PoseWhen {
    Always,  // something of the game reads the pivots (a partner fires from its gun's pivot)
    Drawn,   // only the eye sees them: left alone in frames no renderer draws (headless runs)
};

class ModelPoser : public engine::Component {
  public:
    engine::Ref<engine::Animator> animator;
    PoseWhen when = PoseWhen::Always;

    // Poses this model from a sheet shared with the other instances of its model; BindPivot
    // then gives the sheet's pivots their transforms, in order.
    void UseSheet(std::shared_ptr<PoseSheet> sheet);
    void BindPivot(engine::Transform* pivot);
    // Adds a pivot of this instance alone; its current local pose is its rest pose.
    void AddPivot(engine::Transform* pivot, std::string_view role, float phase);
    // Applies the animator's current pose (LateUpdate calls it, after the animator advanced).
    void Pose();
    int pivotCount() const { return static_cast<int>(pivots_.size()); }

    // Poses every frame, or only in frames a renderer draws (see PoseWhen). Pose() sets the
    // whole pose from the animator each time, so frames left out leave nothing to catch up.
    void LateUpdate() override {
        if (when == PoseWhen::Drawn && !FramesAreDrawn()) return;
        Pose();
    }
    std::string TypeName() const override { return "ModelPoser"; }

  private:
    static bool FramesAreDrawn();
    struct Pivot {
        engine::Ref<engine::Transform> ref;
        engine::Transform* transform = nullptr;  // ref resolved, while the hierarchy stands
    };
    // Resolves the pivots' handles again when the hierarchy changed. A pivot under this
    // poser's object dies only by leaving it or being destroyed apart from it (both change
    // the hierarchy) or with the poser itself, so the pointers stay good until the hierarchy
    // changes; resolved_ holds while every pivot is under it. Otherwise the handles are
    // resolved on every pose.
    void ResolvePivots();
    void PoseBlended(const engine::Animator& anim);

    std::shared_ptr<PoseSheet> sheet_;
    std::vector<Pivot> pivots_;
    uint64_t resolvedVersion_ = 0;
    bool resolved_ = false;
};

// Poses now every active model that waits for a drawn frame, so that what a dump of the
// world reads (its limbs' places) is what a window would have drawn, headless or not.
void PoseModelsLeftForDrawing(const engine::World& world);

}  // namespace content::kit
