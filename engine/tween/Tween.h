// Tweens: a value driven from where it is to a target over a duration, then an optional
// completion callback. Made through the Tweens facade, advanced by the TweenSystem after
// every behaviour's LateUpdate.
//
// Timing: a tween made during frame N counts time from frame N+1, so a 1 s tween made
// before a run of 1/60 s frames lands exactly on its target on the 60th. The start value is
// read when the tween begins (at creation, or when its delay has passed).
//
// Lifetime: a tween is tied to its target object (or to the object given to SetLink); once
// that is destroyed the tween dies silently, without completing. Deactivating the target
// does not stop it.
#pragma once

#include <functional>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <memory>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/System.h"
#include "engine/tween/Ease.h"

namespace engine {

class RectTransform;
class Transform;
struct TweenState;
class World;

// A weak handle to a tween; every call is safe after the tween has finished or died.
// Setters return the handle so they chain: Tweens::Move(t, p, 1).SetDelay(0.5f).OnComplete(f).
class TweenHandle {
  public:
    TweenHandle() = default;
    explicit TweenHandle(std::weak_ptr<TweenState> state) : state_(std::move(state)) {}

    TweenHandle& OnComplete(std::function<void()> callback);
    // Runs on real (unscaled) time, so it moves while the game is paused.
    TweenHandle& SetUnscaled(bool unscaled = true);
    TweenHandle& SetDelay(float seconds);
    // Ties the tween's life to another object as well as its target.
    TweenHandle& SetLink(Object* object);
    // Stops the tween; with complete it first jumps to the end and runs the completion.
    void Kill(bool complete = false);
    bool IsActive() const;

  private:
    std::weak_ptr<TweenState> state_;
};

// Internal state of one tween; held by the system, observed by handles.
struct TweenState {
    std::function<void()> onBegin;           // reads the start value
    std::function<void(float eased)> apply;  // writes the value at eased progress
    std::function<void()> onComplete;
    Ref<Object> target;
    Ref<Object> link;
    bool hasTarget = false;
    bool hasLink = false;
    float duration = 0;
    float delay = 0;
    double elapsed = 0;  // seconds since the tween began, delay included
    Ease ease = Ease::Linear;
    bool unscaled = false;
    bool begun = false;
    bool alive = true;
    long long createdFrame = 0;
};

class TweenSystem : public System {
  public:
    explicit TweenSystem(World& world) : world_(world) {}

    int order() const override { return 100; }  // after the other late systems
    void LateUpdate() override;

    TweenHandle Add(std::shared_ptr<TweenState> state);
    // Kills every tween whose target is object (optionally completing them).
    int KillTweensOf(const Object* object, bool complete = false);
    int activeCount() const;

  private:
    bool TargetsAlive(const TweenState& t) const;
    void Finish(TweenState& t);

    World& world_;
    std::vector<std::shared_ptr<TweenState>> tweens_;
};

// Tweens in the current world.
struct Tweens {
    static TweenHandle Move(Transform* target, glm::vec3 to, float duration, Ease ease = Ease::Linear);
    static TweenHandle LocalMove(Transform* target, glm::vec3 to, float duration, Ease ease = Ease::Linear);
    static TweenHandle Scale(Transform* target, glm::vec3 to, float duration, Ease ease = Ease::Linear);
    static TweenHandle Scale(Transform* target, float to, float duration, Ease ease = Ease::Linear) {
        return Scale(target, glm::vec3(to), duration, ease);
    }
    static TweenHandle Rotate(Transform* target, glm::quat to, float duration, Ease ease = Ease::Linear);
    static TweenHandle AnchorMove(RectTransform* target, glm::vec2 to, float duration,
                                  Ease ease = Ease::Linear);
    // Calls setter with values from 'from' to 'to'; tie it to an object with SetLink.
    static TweenHandle Float(std::function<void(float)> setter, float from, float to, float duration,
                             Ease ease = Ease::Linear);
    static int Kill(const Object* target, bool complete = false);
};

}  // namespace engine
