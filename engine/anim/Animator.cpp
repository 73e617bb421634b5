// The animator's state machine.
#include "engine/anim/Animator.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace engine {

namespace {
constexpr float kMinLength = 1e-4f;  // a zero-length state still advances (and ends)
// Sums of frame times fall a hair short of round values; this much counts as reached.
constexpr float kTimeEpsilon = 1e-5f;
}  // namespace

void Animator::BindIfNeeded() const {
    if (bound_ != controller.get()) Rebind();
}

void Animator::Rebind() const {
    bound_ = controller.get();
    values_.clear();
    state_ = -1;
    normalizedTime_ = 0;
    nextState_ = -1;
    if (!bound_) return;
    for (const AnimatorParameter& p : bound_->parameters)
        values_.push_back(
            {p.defaultFloat, p.defaultInt, p.type == AnimatorParameterType::Trigger ? false : p.defaultBool});
    state_ = bound_->defaultStateIndex();
}

const AnimatorState* Animator::StateAt(int index) const {
    if (!bound_ || index < 0 || index >= static_cast<int>(bound_->states.size())) return nullptr;
    return &bound_->states[index];
}

int Animator::ParamIndex(std::string_view name, AnimatorParameterType type) const {
    BindIfNeeded();
    int i = bound_ ? bound_->FindParameter(name) : -1;
    if (i < 0 || bound_->parameters[i].type != type) {
        Log::Warn("animator on '{}' has no parameter '{}' of that type", gameObject ? gameObject->name : "",
                  name);
        return -1;
    }
    return i;
}

void Animator::SetBool(std::string_view name, bool value) {
    if (int i = ParamIndex(name, AnimatorParameterType::Bool); i >= 0) values_[i].b = value;
}
void Animator::SetInteger(std::string_view name, int value) {
    if (int i = ParamIndex(name, AnimatorParameterType::Int); i >= 0) values_[i].i = value;
}
void Animator::SetFloat(std::string_view name, float value) {
    if (int i = ParamIndex(name, AnimatorParameterType::Float); i >= 0) values_[i].f = value;
}
void Animator::SetTrigger(std::string_view name) {
    if (int i = ParamIndex(name, AnimatorParameterType::Trigger); i >= 0) values_[i].b = true;
}
void Animator::ResetTrigger(std::string_view name) {
    if (int i = ParamIndex(name, AnimatorParameterType::Trigger); i >= 0) values_[i].b = false;
}
bool Animator::GetBool(std::string_view name) const {
    int i = ParamIndex(name, AnimatorParameterType::Bool);
    return i >= 0 && values_[i].b;
}
int Animator::GetInteger(std::string_view name) const {
    int i = ParamIndex(name, AnimatorParameterType::Int);
    return i >= 0 ? values_[i].i : 0;
}
float Animator::GetFloat(std::string_view name) const {
    int i = ParamIndex(name, AnimatorParameterType::Float);
    return i >= 0 ? values_[i].f : 0.0f;
}
bool Animator::GetTrigger(std::string_view name) const {
    int i = ParamIndex(name, AnimatorParameterType::Trigger);
    return i >= 0 && values_[i].b;
}
bool Animator::HasParameter(std::string_view name) const {
    BindIfNeeded();
    return bound_ && bound_->FindParameter(name) >= 0;
}

void Animator::EnterState(int state, float normalizedTime) {
    state_ = state;
    normalizedTime_ = normalizedTime;
    nextState_ = -1;
    transitionElapsed_ = transitionDuration_ = 0;
}

void Animator::Play(const std::string& state, int /*layer*/, float normalizedTime) {
    BindIfNeeded();
    int i = bound_ ? bound_->FindState(state) : -1;
    if (i < 0) {
        Log::Warn("animator on '{}' has no state '{}'", gameObject ? gameObject->name : "", state);
        return;
    }
    EnterState(i, std::max(0.0f, normalizedTime));
}

void Animator::CrossFade(const std::string& state, float seconds) {
    if (seconds <= 0) return Play(state);
    BindIfNeeded();
    int i = bound_ ? bound_->FindState(state) : -1;
    if (i < 0) return Play(state);  // logs
    nextState_ = i;
    nextTime_ = 0;
    transitionElapsed_ = 0;
    transitionDuration_ = seconds;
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

float Animator::currentLength() const {
    BindIfNeeded();
    const AnimatorState* s = StateAt(state_);
    return s ? s->length : 0.0f;
}

float Animator::clipTime() const {
    BindIfNeeded();
    const AnimatorState* s = StateAt(state_);
    if (!s) return 0;
    float pass = s->loop ? normalizedTime_ - std::floor(normalizedTime_) : std::min(normalizedTime_, 1.0f);
    return pass * s->length;
}

float Animator::transitionProgress() const {
    if (nextState_ < 0 || transitionDuration_ <= 0) return 0;
    return std::min(1.0f, transitionElapsed_ / transitionDuration_);
}

bool Animator::ConditionHolds(const AnimatorCondition& c) const {
    int i = bound_->FindParameter(c.parameter);
    if (i < 0) return false;
    const Value& v = values_[i];
    AnimatorParameterType type = bound_->parameters[i].type;
    float number = type == AnimatorParameterType::Int     ? static_cast<float>(v.i)
                   : type == AnimatorParameterType::Float ? v.f
                                                          : (v.b ? 1.0f : 0.0f);
    switch (c.mode) {
        case AnimatorConditionMode::If:
            return number != 0;
        case AnimatorConditionMode::IfNot:
            return number == 0;
        case AnimatorConditionMode::Greater:
            return number > c.threshold;
        case AnimatorConditionMode::Less:
            return number < c.threshold;
        case AnimatorConditionMode::Equals:
            return number == c.threshold;
        case AnimatorConditionMode::NotEqual:
            return number != c.threshold;
    }
    return false;
}

bool Animator::TransitionReady(const AnimatorTransition& t) const {
    if (t.hasExitTime && normalizedTime_ + kTimeEpsilon < t.exitTime) return false;
    if (!t.hasExitTime && t.conditions.empty()) {
        // Unconditional: leave a state when it ends; from any state it would fire every frame.
        if (t.from.empty()) return false;
        if (normalizedTime_ + kTimeEpsilon < 1.0f) return false;
    }
    return std::all_of(t.conditions.begin(), t.conditions.end(),
                       [this](const AnimatorCondition& c) { return ConditionHolds(c); });
}

void Animator::Fire(const AnimatorTransition& t, int target) {
    for (const AnimatorCondition& c : t.conditions) {
        int i = bound_->FindParameter(c.parameter);
        if (i >= 0 && bound_->parameters[i].type == AnimatorParameterType::Trigger) values_[i].b = false;
    }
    if (t.duration > 0) {
        nextState_ = target;
        nextTime_ = 0;
        transitionElapsed_ = 0;
        transitionDuration_ = t.duration;
    } else {
        EnterState(target, 0);
    }
}

void Animator::Advance(float dt) {
    BindIfNeeded();
    const AnimatorState* current = StateAt(state_);
    if (!current) return;
    normalizedTime_ += dt * current->speed / std::max(kMinLength, current->length);

    if (const AnimatorState* next = StateAt(nextState_)) {
        nextTime_ += dt * next->speed / std::max(kMinLength, next->length);
        transitionElapsed_ += dt;
        if (transitionElapsed_ + kTimeEpsilon < transitionDuration_) return;  // no new transition mid-fade
        EnterState(nextState_, nextTime_);
        current = StateAt(state_);
    }

    // Any-state transitions take precedence, then the current state's, in authored order.
    for (int pass = 0; pass < 2; ++pass) {
        const bool anyState = pass == 0;
        for (const AnimatorTransition& t : bound_->transitions) {
            if (t.from.empty() != anyState) continue;
            if (!anyState && t.from != current->name) continue;
            int target = bound_->FindState(t.to);
            if (target < 0) continue;
            if (anyState && target == state_ && !t.canTransitionToSelf) continue;
            if (!TransitionReady(t)) continue;
            Fire(t, target);
            return;
        }
    }
}

void Animator::Update() {
    Advance(static_cast<float>(Time::deltaTime()) * speed);
}

void Animator::OnEnable() {
    if (resetOnEnable_) Rebind();
    resetOnEnable_ = false;
}

void Animator::OnDisable() {
    if (!keepStateOnDisable) resetOnEnable_ = true;
}

}  // namespace engine
