// The animator's state machine.
#include "engine/anim/Animator.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace engine {

namespace {
// Divisor floor for the state's length: with length 0 and a dt of 0.01 the normalised time grows
// by 0.01 / 0.0001 = 100, a finite step that passes any ordinary exit time at once.
constexpr float kMinLength = 1e-4f;  // a zero-length state still advances (and ends)
// Sums of frame times fall a hair short of round values; this much counts as reached.
constexpr float kTimeEpsilon = 1e-5f;
}  // namespace

// Brings the playing state in line with the controller. A different controller, or a null one,
// discards everything through Rebind, while parameters appended to the same controller only extend
// values_, so the values already set and the playing state survive.
void Animator::Bind() const {
    if (bound_ != controller.get()) {
        Rebind();
        return;
    }
    // A parameter added to the controller while this animator plays starts at its default.
    if (bound_ && values_.size() < bound_->parameters.size()) {
        for (size_t i = values_.size(); i < bound_->parameters.size(); ++i)
            values_.push_back(DefaultValue(bound_->parameters[i]));
        recheck_ = true;
    }
}

Animator::Value Animator::DefaultValue(const AnimatorParameter& p) {
    // A trigger starts unset whatever defaultBool says, since a set one could fire a transition
    // before anyone asked for it.
    return {p.defaultFloat, p.defaultInt, p.type == AnimatorParameterType::Trigger ? false : p.defaultBool};
}

// Starts over from the controller's defaults, even when the controller is unchanged, which is how
// OnEnable uses it. Without a controller it stops with state_ at -1, and StateAt then yields null,
// so Advance does nothing.
void Animator::Rebind() const {
    bound_ = controller.get();
    values_.clear();
    recheck_ = true;
    state_ = -1;
    normalizedTime_ = 0;
    nextState_ = -1;
    if (!bound_) return;
    for (const AnimatorParameter& p : bound_->parameters) values_.push_back(DefaultValue(p));
    state_ = bound_->defaultStateIndex();
}

// Binding comes first so that values_ has an entry for the index returned. A name that exists with
// another type counts as missing: it is logged, the setters then do nothing and the getters return
// false or 0.
int Animator::ParamIndex(std::string_view name, AnimatorParameterType type) const {
    BindIfNeeded();
    int i = bound_ ? bound_->FindParameter(name) : -1;
    // A non-negative i implies bound_ is set, so the short circuit also keeps a null controller
    // from being dereferenced.
    if (i < 0 || bound_->parameters[i].type != type) {
        Log::Warn("animator on '{}' has no parameter '{}' of that type", gameObject ? gameObject->name : "",
                  name);
        return -1;
    }
    return i;
}

void Animator::SetBool(std::string_view name, bool value) {
    if (int i = ParamIndex(name, AnimatorParameterType::Bool); i >= 0) {
        values_[i].b = value;
        recheck_ = true;
    }
}
void Animator::SetInteger(std::string_view name, int value) {
    if (int i = ParamIndex(name, AnimatorParameterType::Int); i >= 0) {
        values_[i].i = value;
        recheck_ = true;
    }
}
void Animator::SetTrigger(std::string_view name) {
    if (int i = ParamIndex(name, AnimatorParameterType::Trigger); i >= 0) {
        values_[i].b = true;
        recheck_ = true;
    }
}
void Animator::ResetTrigger(std::string_view name) {
    if (int i = ParamIndex(name, AnimatorParameterType::Trigger); i >= 0) {
        values_[i].b = false;
        recheck_ = true;
    }
}
bool Animator::GetBool(std::string_view name) const {
    int i = ParamIndex(name, AnimatorParameterType::Bool);
    return i >= 0 && values_[i].b;
}
int Animator::GetInteger(std::string_view name) const {
    int i = ParamIndex(name, AnimatorParameterType::Int);
    return i >= 0 ? values_[i].i : 0;
}
bool Animator::GetTrigger(std::string_view name) const {
    int i = ParamIndex(name, AnimatorParameterType::Trigger);
    return i >= 0 && values_[i].b;
}
// The one way into a new current state, shared by Play, an instant transition and the end of a
// cross-fade. It drops any fade and asks for a recheck, because wakeAt_ was worked out for the
// transitions of the state being left.
void Animator::EnterState(int state, float normalizedTime) {
    state_ = state;
    normalizedTime_ = normalizedTime;
    nextState_ = -1;
    recheck_ = true;
    transitionElapsed_ = transitionDuration_ = 0;
}

void Animator::Play(const std::string& state, int /*layer*/, float normalizedTime) {
    BindIfNeeded();
    int i = bound_ ? bound_->FindState(state) : -1;
    if (i < 0) {
        Log::Warn("animator on '{}' has no state '{}'", gameObject ? gameObject->name : "", state);
        return;
    }
    // A negative start is raised to 0, but one past 1 is kept, so a looping state can start in a
    // later pass.
    EnterState(i, std::max(0.0f, normalizedTime));
}

void Animator::CrossFade(const std::string& state, float seconds) {
    // Without a duration there is nothing to blend, so this becomes a jump, which also cancels a
    // running fade.
    if (seconds <= 0) return Play(state);
    BindIfNeeded();
    int i = bound_ ? bound_->FindState(state) : -1;
    if (i < 0) return Play(state);  // logs
    // The current state keeps playing as the source until Advance finishes the fade. If another
    // fade was running, its target is dropped and the blend restarts from 0 towards the new one.
    nextState_ = i;
    nextTime_ = 0;
    transitionElapsed_ = 0;
    transitionDuration_ = seconds;
    recheck_ = true;
}

std::string Animator::currentState() const {
    BindIfNeeded();
    const AnimatorState* s = StateAt(state_);
    return s ? s->name : std::string();
}

bool Animator::IsInState(std::string_view state) const {
    BindIfNeeded();
    const AnimatorState* s = StateAt(state_);
    return s && s->name == state;
}

std::string Animator::nextState() const {
    const AnimatorState* s = StateAt(nextState_);
    return s ? s->name : std::string();
}

float Animator::transitionProgress() const {
    // Outside a fade the duration can be 0, so this test also guards the division below.
    if (nextState_ < 0 || transitionDuration_ <= 0) return 0;
    return std::min(1.0f, transitionElapsed_ / transitionDuration_);
}

// True when all of t's conditions hold, and so also when it has none; such a transition is held
// back by its waitsFor time alone.
bool Animator::ConditionsHold(const AnimatorController::Plan& plan,
                              const AnimatorController::PlannedTransition& t) const {
    for (int k = t.firstCondition; k < t.firstCondition + t.conditionCount; ++k) {
        const AnimatorController::PlannedCondition& c = plan.conditions[static_cast<size_t>(k)];
        const Value& v = values_[static_cast<size_t>(c.parameter)];
        // Each parameter type is reduced to one number, with a set bool or trigger as 1, so a
        // single switch serves them all.
        float number = c.type == AnimatorParameterType::Int     ? static_cast<float>(v.i)
                       : c.type == AnimatorParameterType::Float ? v.f
                                                                : (v.b ? 1.0f : 0.0f);
        bool holds = false;
        switch (c.mode) {
            case AnimatorConditionMode::If:
                holds = number != 0;
                break;
            case AnimatorConditionMode::IfNot:
                holds = number == 0;
                break;
            case AnimatorConditionMode::Greater:
                holds = number > c.threshold;
                break;
            case AnimatorConditionMode::Less:
                holds = number < c.threshold;
                break;
            case AnimatorConditionMode::Equals:
                holds = number == c.threshold;
                break;
            case AnimatorConditionMode::NotEqual:
                holds = number != c.threshold;
                break;
        }
        if (!holds) return false;
    }
    return true;
}

void Animator::Fire(const AnimatorController::Plan& plan, const AnimatorController::PlannedTransition& t) {
    // Clears just the triggers this transition tests; other set triggers stay pending for later
    // transitions.
    if (t.consumesTrigger)
        for (int k = t.firstCondition; k < t.firstCondition + t.conditionCount; ++k) {
            const AnimatorController::PlannedCondition& c = plan.conditions[static_cast<size_t>(k)];
            if (c.type == AnimatorParameterType::Trigger) values_[static_cast<size_t>(c.parameter)].b = false;
        }
    recheck_ = true;
    // With a duration the state changes only when Advance has run the fade to its end; without one
    // it changes here and the target starts at time 0.
    if (t.duration > 0) {
        nextState_ = t.target;
        nextTime_ = 0;
        transitionElapsed_ = 0;
        transitionDuration_ = t.duration;
    } else {
        EnterState(t.target, 0);
    }
}

// Any-state transitions take precedence, then the current state's, in authored order.
void Animator::TakeFirstReady(const AnimatorController::Plan& plan) {
    // Cleared before the walk because Fire sets it again. Clearing it afterwards would lose that
    // request, and the new state would be judged by the old state's wakeAt_.
    recheck_ = false;
    wakeAt_ = std::numeric_limits<float>::infinity();
    // The plan holds one extra entry past the last state, so state_ + 1 is a valid index for the
    // last state too.
    const int end = plan.firstOfState[static_cast<size_t>(state_) + 1];
    for (int k = plan.firstOfState[static_cast<size_t>(state_)]; k < end; ++k) {
        const AnimatorController::PlannedTransition& t = plan.transitions[static_cast<size_t>(k)];
        if (normalizedTime_ + kTimeEpsilon < t.waitsFor) {
            // Remembers the earliest time still ahead: with exit times 0.5 and 1.0 seen at 0.2,
            // wakeAt_ becomes 0.5. A transition whose time has come but whose conditions fail is
            // not counted, as only a parameter change can make it ready.
            wakeAt_ = std::min(wakeAt_, t.waitsFor);
            continue;
        }
        if (!ConditionsHold(plan, t)) continue;
        Fire(plan, t);
        return;
    }
}

// Moves the clocks first, then finishes a due fade, then looks for a transition, so a state
// entered at the end of a fade can be left in the same call. At most one transition fires per
// call.
void Animator::Advance(float dt) {
    BindIfNeeded();
    const AnimatorState* current = StateAt(state_);
    if (!current) return;
    // Seconds become a fraction of the state: 0.1 s at speed 1 in a state 0.5 s long adds 0.2.
    normalizedTime_ += dt * current->speed / std::max(kMinLength, current->length);

    if (const AnimatorState* next = StateAt(nextState_)) {
        nextTime_ += dt * next->speed / std::max(kMinLength, next->length);
        transitionElapsed_ += dt;
        // Triggers set during the fade are not consumed here; they wait until it ends.
        if (transitionElapsed_ + kTimeEpsilon < transitionDuration_) return;  // no new transition mid-fade
        // The target has been playing since the fade began, so it carries on from nextTime_
        // instead of jumping back to its start.
        EnterState(nextState_, nextTime_);
    }

    const AnimatorController::Plan& plan = bound_->plan();
    // Serials start at 1 and planSerial_ at 0, so the first plan seen also counts as new.
    if (plan.serial != planSerial_) {
        planSerial_ = plan.serial;
        recheck_ = true;
    }
    // With the parameters and the state as they were, only a transition waiting for its time
    // can have become ready, and none has before the earliest such time.
    if (!recheck_ && normalizedTime_ + kTimeEpsilon < wakeAt_) return;
    TakeFirstReady(plan);
}

void Animator::Update() {
    Advance(static_cast<float>(Time::deltaTime()) * speed);
}

void Animator::OnEnable() {
    if (resetOnEnable_) Rebind();
    resetOnEnable_ = false;
}

void Animator::OnDisable() {
    // Only marks the reset. The state and parameters stay readable while disabled, and OnEnable
    // does the work.
    if (!keepStateOnDisable) resetOnEnable_ = true;
}

}  // namespace engine
