// The data of an animation state machine: states (a named clip with a length), parameters
// and the transitions between states. Authored once in content and shared by every
// Animator that plays it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct AnimatorState {
    std::string name;
    float length = 1.0f;  // seconds of the clip at speed 1
    bool loop = true;
    float speed = 1.0f;
};

enum class AnimatorParameterType { Float, Int, Bool, Trigger };

struct AnimatorParameter {
    std::string name;
    AnimatorParameterType type = AnimatorParameterType::Bool;
    float defaultFloat = 0;
    int defaultInt = 0;
    bool defaultBool = false;
};

// If / IfNot test a bool or trigger; the rest compare a number with the threshold.
enum class AnimatorConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };

struct AnimatorCondition {
    AnimatorConditionMode mode = AnimatorConditionMode::If;
    std::string parameter;
    float threshold = 0;
};

struct AnimatorTransition {
    std::string from;  // "" = from any state
    std::string to;
    std::vector<AnimatorCondition> conditions;  // all must hold
    // With an exit time the transition waits until the state's normalised time reaches it.
    // A transition with neither conditions nor an exit time leaves when the state ends (1).
    bool hasExitTime = false;
    float exitTime = 1.0f;
    float duration = 0;  // cross-fade, seconds
    // Any-state transitions skip the state they lead to unless this is set, so a held bool
    // does not restart the state every frame.
    bool canTransitionToSelf = false;

    AnimatorTransition& When(AnimatorConditionMode mode, std::string parameter, float threshold = 0) {
        conditions.push_back({mode, std::move(parameter), threshold});
        return *this;
    }
    AnimatorTransition& ExitTime(float normalized) {
        hasExitTime = true;
        exitTime = normalized;
        return *this;
    }
    AnimatorTransition& CrossFade(float seconds) {
        duration = seconds;
        return *this;
    }
};

class AnimatorController {
  public:
    std::string name;
    std::vector<AnimatorState> states;
    std::vector<AnimatorParameter> parameters;
    std::vector<AnimatorTransition> transitions;  // evaluated any-state first, then in order
    std::string defaultState;                     // "" = the first state

    AnimatorController& AddState(std::string stateName, float length, bool loop = true, float speed = 1.0f);
    AnimatorController& AddBool(std::string param, bool value = false);
    AnimatorController& AddInt(std::string param, int value = 0);
    AnimatorController& AddTrigger(std::string param);
    AnimatorTransition& AddTransition(std::string from, std::string to);
    AnimatorTransition& AddAnyStateTransition(std::string to) { return AddTransition("", std::move(to)); }

    int FindState(std::string_view stateName) const;      // -1 when unknown
    int FindParameter(std::string_view paramName) const;  // -1 when unknown
    int defaultStateIndex() const;

    // The transitions as an animator walks them, with states and parameters looked up once.
    // Per state, the ones that may leave it in the order they are tried: any-state first
    // (less those leading back to it, unless they may), then the state's own, as authored.
    // Transitions that can never fire (an unknown target or parameter, an any-state one with
    // neither conditions nor an exit time) are left out.
    struct PlannedCondition {
        int parameter;
        AnimatorParameterType type;
        AnimatorConditionMode mode;
        float threshold;
    };
    struct PlannedTransition {
        int target;
        // The normalised time it waits for: the exit time, the state's end for one with
        // neither conditions nor an exit time, else minus infinity.
        float waitsFor;
        float duration;
        int firstCondition;  // into Plan::conditions
        int conditionCount;
        bool consumesTrigger;
    };
    struct Plan {
        std::vector<int> firstOfState;  // per state and one past the last, into transitions
        std::vector<PlannedTransition> transitions;
        std::vector<PlannedCondition> conditions;
        uint64_t serial = 0;  // tells plans apart, so an animator knows its plan was rebuilt
    };
    // Built on first use and again when states, parameters or transitions were added since;
    // a controller's entries are meant to be final once animators play it.
    const Plan& plan() const {
        const PlanCache& c = planCache_;
        if (c.plan && c.states == states.size() && c.parameters == parameters.size() &&
            c.transitions == transitions.size())
            return *c.plan;
        return Replan();
    }

  private:
    // A copy of a controller (to be edited) starts without a plan.
    struct PlanCache {
        std::shared_ptr<const Plan> plan;
        size_t states = 0, parameters = 0, transitions = 0;
        PlanCache() = default;
        PlanCache(const PlanCache&) {}
        PlanCache& operator=(const PlanCache&) {
            plan.reset();
            return *this;
        }
    };
    const Plan& Replan() const;
    std::shared_ptr<const Plan> BuildPlan() const;
    mutable PlanCache planCache_;
};

}  // namespace engine
