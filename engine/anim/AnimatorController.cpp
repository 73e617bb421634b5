// Building and looking up animator controller data.
#include "engine/anim/AnimatorController.h"

#include <limits>

namespace engine {

// Appending changes the state count, which is what makes plan() rebuild. Names are not checked for
// duplicates; FindState returns the first match, so a later state of the same name cannot be found
// by name.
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

AnimatorController& AnimatorController::AddTrigger(std::string param) {
    parameters.push_back({std::move(param), AnimatorParameterType::Trigger});
    return *this;
}

// The reference points into the transitions vector, so it may dangle after the next AddTransition.
// Finish the When, ExitTime and CrossFade calls on it before adding another.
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

// Gives -1 only when there are no states; a default name that matches none falls back to the first
// state.
int AnimatorController::defaultStateIndex() const {
    if (states.empty()) return -1;
    int i = defaultState.empty() ? 0 : FindState(defaultState);
    return i < 0 ? 0 : i;
}

// Records the counts that plan() compares, so an edit that leaves all three unchanged is not
// noticed. The old plan is released here, so a reference to it must not be kept across a rebuild.
const AnimatorController::Plan& AnimatorController::Replan() const {
    PlanCache& c = planCache_;
    c.plan = BuildPlan();
    c.states = states.size();
    c.parameters = parameters.size();
    c.transitions = transitions.size();
    return *c.plan;
}

std::shared_ptr<const AnimatorController::Plan> AnimatorController::BuildPlan() const {
    // Shared by all controllers, so an animator switched to another controller sees a different
    // serial as well.
    static uint64_t serials = 0;
    auto plan = std::make_shared<Plan>();
    plan->serial = ++serials;
    // Adds t as a way out of state, unless it can never fire from there.
    auto add = [&](const AnimatorTransition& t, int state) {
        const bool anyState = t.from.empty();
        const int target = FindState(t.to);
        if (target < 0) return;
        if (anyState && target == state && !t.canTransitionToSelf) return;
        PlannedTransition planned{target,     -std::numeric_limits<float>::infinity(),
                                  t.duration, static_cast<int>(plan->conditions.size()),
                                  0,          false};
        // An exit time is combined with any conditions: both must be met. Conditions alone leave
        // waitsFor at minus infinity, ready at any time.
        if (t.hasExitTime) {
            planned.waitsFor = t.exitTime;
        } else if (t.conditions.empty()) {
            if (anyState) return;  // it would fire every frame
            planned.waitsFor = 1.0f;
        }
        for (const AnimatorCondition& c : t.conditions) {
            const int i = FindParameter(c.parameter);
            if (i < 0) {
                // Takes back the conditions already stored for this transition. If 5 were stored
                // before it and its second parameter is unknown, the list goes from 6 back to 5.
                plan->conditions.resize(static_cast<size_t>(planned.firstCondition));
                return;
            }
            const AnimatorParameterType type = parameters[static_cast<size_t>(i)].type;
            plan->conditions.push_back({i, type, c.mode, c.threshold});
            // One trigger among the conditions is enough to make Fire go through them and clear
            // it.
            planned.consumesTrigger |= type == AnimatorParameterType::Trigger;
        }
        planned.conditionCount = static_cast<int>(plan->conditions.size()) - planned.firstCondition;
        plan->transitions.push_back(planned);
    };
    // Lays the states' transitions end to end. With two states, a conditional any-state transition
    // to the second and one from the first to the second, the first gets two and the second none,
    // so firstOfState ends as 0, 2, 2.
    for (size_t s = 0; s < states.size(); ++s) {
        plan->firstOfState.push_back(static_cast<int>(plan->transitions.size()));
        for (const AnimatorTransition& t : transitions)
            if (t.from.empty()) add(t, static_cast<int>(s));
        for (const AnimatorTransition& t : transitions)
            if (!t.from.empty() && t.from == states[s].name) add(t, static_cast<int>(s));
    }
    // Closes the last state's range; TakeFirstReady reads it as that state's end.
    plan->firstOfState.push_back(static_cast<int>(plan->transitions.size()));
    return plan;
}

}  // namespace engine
