// Plays an AnimatorController on one object: keeps the current state, its normalised time
// and the parameter values, and follows transitions. Advanced in Update by the scaled frame
// time times speed; the renderer reads the state and time to pose the model.
//
// A trigger stays set until a transition that tests it fires (which consumes it) or it is
// reset. Disabling the animator (or deactivating its object) puts it back to the default
// state and parameters when it is next enabled, so a pooled object starts fresh.
// One layer (0).
#pragma once

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimatorController.h"
#include "engine/core/Component.h"

namespace engine {

class Animator : public Component {
  public:
    std::shared_ptr<const AnimatorController> controller;
    float speed = 1.0f;
    bool keepStateOnDisable = false;

    void SetBool(std::string_view name, bool value);
    void SetInteger(std::string_view name, int value);
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    bool GetBool(std::string_view name) const;
    int GetInteger(std::string_view name) const;
    bool GetTrigger(std::string_view name) const;

    // Jumps to a state at once (no cross-fade), cancelling any transition. Unknown states
    // are logged and ignored. The layer is accepted for familiarity; there is one.
    void Play(const std::string& state, int layer = -1, float normalizedTime = 0);
    // Blends into a state over seconds.
    void CrossFade(const std::string& state, float seconds);

    std::string currentState() const;
    // The current state's index among the controller's states (-1 without a controller).
    int currentStateIndex() const {
        BindIfNeeded();
        return state_;
    }
    bool IsInState(std::string_view state) const;
    // Time in the current state over its length: 0..1 in the first pass, past 1 after
    // (a looping state's pass count is the integer part).
    float normalizedTime() const { return normalizedTime_; }
    // Seconds into the clip for posing: wrapped for loops, held at the end otherwise.
    float clipTime() const {
        BindIfNeeded();
        const AnimatorState* s = StateAt(state_);
        if (!s) return 0;
        const float pass =
            s->loop ? normalizedTime_ - std::floor(normalizedTime_) : std::min(normalizedTime_, 1.0f);
        return pass * s->length;
    }

    bool IsInTransition() const { return nextState_ >= 0; }
    std::string nextState() const;
    int nextStateIndex() const { return nextState_; }  // -1 outside a cross-fade
    float nextNormalizedTime() const { return nextTime_; }
    float transitionProgress() const;  // 0..1 through the cross-fade

    // Advances by dt seconds of animation time (before speed); Update calls it.
    void Advance(float dt);

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    std::string TypeName() const override { return "Animator"; }

  private:
    struct Value {
        float f = 0;
        int i = 0;
        bool b = false;
    };
    static Value DefaultValue(const AnimatorParameter& p);
    // Asked by every getter and every frame's advance, so the test that nothing changed is
    // inline and the work is not.
    void BindIfNeeded() const {
        if (bound_ != controller.get() || (bound_ && values_.size() < bound_->parameters.size())) Bind();
    }
    void Bind() const;
    void Rebind() const;
    int ParamIndex(std::string_view name, AnimatorParameterType type) const;
    bool ConditionsHold(const AnimatorController::Plan& plan,
                        const AnimatorController::PlannedTransition& t) const;
    void TakeFirstReady(const AnimatorController::Plan& plan);
    void Fire(const AnimatorController::Plan& plan, const AnimatorController::PlannedTransition& t);
    void EnterState(int state, float normalizedTime);
    const AnimatorState* StateAt(int index) const {
        if (!bound_ || index < 0 || index >= static_cast<int>(bound_->states.size())) return nullptr;
        return &bound_->states[static_cast<size_t>(index)];
    }

    // The playing state is bound lazily to the controller (which builders may assign after
    // AddComponent), also from const getters; hence mutable.
    mutable const AnimatorController* bound_ = nullptr;
    mutable std::vector<Value> values_;
    mutable int state_ = -1;
    mutable float normalizedTime_ = 0;
    mutable int nextState_ = -1;
    mutable float nextTime_ = 0;
    mutable float transitionElapsed_ = 0;
    mutable float transitionDuration_ = 0;
    // The transitions are looked at again only when a parameter or the state changed (or the
    // plan was rebuilt); otherwise only the time moved, and nothing can fire before the
    // earliest time a transition of this state still waits for.
    mutable bool recheck_ = true;
    float wakeAt_ = 0;
    uint64_t planSerial_ = 0;
    bool resetOnEnable_ = false;
};

}  // namespace engine
