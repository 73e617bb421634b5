// Building and looking up animator controller data.
#include "engine/anim/AnimatorController.h"

namespace engine {

AnimatorController& AnimatorController::AddState(std::string stateName, float length, bool loop,
                                                 float speed) {
    states.push_back({std::move(stateName), length, loop, speed});
    return *this;
}

AnimatorController& AnimatorController::AddBool(std::string param, bool value) {
    AnimatorParameter p{std::move(param), AnimatorParameterType::Bool};
    p.defaultBool = value;
    parameters.push_back(std::move(p));
    return *this;
}

AnimatorController& AnimatorController::AddInt(std::string param, int value) {
    AnimatorParameter p{std::move(param), AnimatorParameterType::Int};
    p.defaultInt = value;
    parameters.push_back(std::move(p));
    return *this;
}

AnimatorController& AnimatorController::AddFloat(std::string param, float value) {
    AnimatorParameter p{std::move(param), AnimatorParameterType::Float};
    p.defaultFloat = value;
    parameters.push_back(std::move(p));
    return *this;
}

AnimatorController& AnimatorController::AddTrigger(std::string param) {
    parameters.push_back({std::move(param), AnimatorParameterType::Trigger});
    return *this;
}

AnimatorTransition& AnimatorController::AddTransition(std::string from, std::string to) {
    AnimatorTransition t;
    t.from = std::move(from);
    t.to = std::move(to);
    transitions.push_back(std::move(t));
    return transitions.back();
}

int AnimatorController::FindState(std::string_view stateName) const {
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i].name == stateName) return static_cast<int>(i);
    return -1;
}

int AnimatorController::FindParameter(std::string_view paramName) const {
    for (size_t i = 0; i < parameters.size(); ++i)
        if (parameters[i].name == paramName) return static_cast<int>(i);
    return -1;
}

int AnimatorController::defaultStateIndex() const {
    if (states.empty()) return -1;
    int i = defaultState.empty() ? 0 : FindState(defaultState);
    return i < 0 ? 0 : i;
}

}  // namespace engine
