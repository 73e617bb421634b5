// The tween system and the Tweens facade.
#include "engine/tween/Tween.h"

#include <algorithm>

#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/math/Mathf.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {
// Float sums of frame times fall short of the duration by rounding; this much is "there".
constexpr double kTimeEpsilon = 1e-6;
}  // namespace

// ---------------------------------------------------------------------------------------------
// Handle

TweenHandle& TweenHandle::OnComplete(std::function<void()> callback) {
    // There is a single callback slot, so a second call replaces the first. Once the state is
    // gone, the lock fails and the call does nothing.
    if (auto s = state_.lock()) s->onComplete = std::move(callback);
    return *this;
}

TweenHandle& TweenHandle::SetUnscaled(bool unscaled) {
    // Only the clock used by later LateUpdate steps changes; the elapsed time gathered so far is
    // kept.
    if (auto s = state_.lock()) s->unscaled = unscaled;
    return *this;
}

TweenHandle& TweenHandle::SetDelay(float seconds) {
    if (auto s = state_.lock(); s && s->alive) {
        s->delay = std::max(0.0f, seconds);
        // Add has already run onBegin for a tween made without a delay. Clearing begun makes
        // LateUpdate run it again when the delay ends, so the tween starts from wherever the
        // target is by then. Once time has been counted, the start value is left alone.
        if (s->delay > 0 && s->elapsed <= 0) s->begun = false;  // read the start value after the delay
    }
    return *this;
}

TweenHandle& TweenHandle::SetLink(Object* object) {
    if (auto s = state_.lock()) {
        s->link = Ref<Object>(object);
        // hasLink tells "never linked" from "linked object destroyed", as link is empty in both
        // cases. Passing null removes the link.
        s->hasLink = object != nullptr;
    }
    return *this;
}

void TweenHandle::Kill(bool complete) {
    auto s = state_.lock();
    if (!s || !s->alive) return;
    // Cleared before any callback runs, so a Kill from inside one returns at the check above and
    // the completion cannot run twice.
    s->alive = false;
    if (!complete) return;
    if (s->hasTarget && !s->target) return;  // nothing left to finish
    // A tween killed during its delay has not read its start value yet, so that is done before the
    // final apply.
    if (!s->begun && s->onBegin) s->onBegin();
    s->begun = true;
    if (s->apply) s->apply(EaseValue(s->ease, 1.0f));
    if (auto done = std::move(s->onComplete)) done();
}

bool TweenHandle::IsActive() const {
    // The lock fails once the system has dropped the state; alive covers a tween that is dead but
    // still in the list until the next sweep.
    auto s = state_.lock();
    return s && s->alive;
}

// ---------------------------------------------------------------------------------------------
// System

TweenHandle TweenSystem::Add(std::shared_ptr<TweenState> state) {
    state->createdFrame = world_.time().frameCount;
    // With no delay the start value is read here, at creation. The facade's tweens arrive with
    // delay 0, and SetDelay on the returned handle can undo this step.
    if (state->delay <= 0 && state->onBegin) {
        state->onBegin();
        state->begun = true;
    }
    tweens_.push_back(state);
    return TweenHandle(state);
}

bool TweenSystem::TargetsAlive(const TweenState& t) const {
    // An empty Ref counts as a destroyed object only when the flag says one was set, so a tween
    // with neither target nor link passes.
    if (t.hasTarget && !t.target) return false;
    if (t.hasLink && !t.link) return false;
    return true;
}

void TweenSystem::Finish(TweenState& t) {
    t.alive = false;
    if (t.apply) t.apply(EaseValue(t.ease, 1.0f));
    // The callback runs from a local, so it may set a new onComplete on this tween without
    // destroying the function that is executing.
    if (auto done = std::move(t.onComplete)) done();
}

void TweenSystem::LateUpdate() {
    const TimeState& time = world_.time();
    // Tweens added by completions wait for the next frame (they were made this frame).
    const size_t count = tweens_.size();
    for (size_t i = 0; i < count; ++i) {
        // Adding to tweens_ can reallocate it, so the loop goes by index and holds its own
        // pointer, which keeps t valid through the callbacks.
        std::shared_ptr<TweenState> keep = tweens_[i];  // a completion may add tweens
        TweenState& t = *keep;
        if (!t.alive || t.createdFrame == time.frameCount) continue;
        if (!TargetsAlive(t)) {
            t.alive = false;
            continue;
        }
        t.elapsed += t.unscaled ? time.unscaledDeltaTime : time.deltaTime;
        // The delay is part of elapsed, so time past its end is not lost: with a 0.5 s delay and
        // 0.2 s frames, the third frame has elapsed 0.6 and the tween starts 0.1 s in.
        if (t.elapsed + kTimeEpsilon < t.delay) continue;
        if (!t.begun) {
            t.begun = true;
            if (t.onBegin) t.onBegin();
        }
        double run = t.elapsed - t.delay;
        // A duration of zero or less finishes at once, which also keeps the division below away
        // from zero.
        if (t.duration <= 0 || run + kTimeEpsilon >= t.duration) {
            Finish(t);
            continue;
        }
        if (t.apply) t.apply(EaseValue(t.ease, static_cast<float>(run / t.duration)));
    }
    // Dead tweens are removed only after the loop, because erasing earlier would shift the indices
    // it is using. Kill just clears alive and relies on this sweep.
    std::erase_if(tweens_, [](const std::shared_ptr<TweenState>& t) { return !t->alive; });
}

int TweenSystem::KillTweensOf(const Object* object, bool complete) {
    if (!object) return 0;
    // Copy the matches first: a completion may start new tweens on the same object.
    std::vector<std::shared_ptr<TweenState>> matches;
    // Only the target is compared, so tweens merely linked to the object, and those made by Float,
    // are not matched.
    for (auto& t : tweens_)
        if (t->alive && t->hasTarget && t->target.get() == object) matches.push_back(t);
    for (auto& t : matches) TweenHandle(t).Kill(complete);
    // Counts the matches found at the start, including one that an earlier match's completion has
    // killed in the meantime.
    return static_cast<int>(matches.size());
}

int TweenSystem::activeCount() const {
    // The list can hold killed tweens until the next LateUpdate, so its size would be too high.
    return static_cast<int>(
        std::count_if(tweens_.begin(), tweens_.end(), [](const auto& t) { return t->alive; }));
}

// ---------------------------------------------------------------------------------------------
// Facade

namespace {

TweenSystem& CurrentTweenSystem() {
    // The world is looked up when the tween is made, and the tween stays with that world's system.
    return World::Current().GetSystem<TweenSystem>();
}

std::shared_ptr<TweenState> NewState(Object* target, float duration, Ease ease) {
    auto s = std::make_shared<TweenState>();
    s->target = Ref<Object>(target);
    s->hasTarget = true;
    s->duration = duration;
    s->ease = ease;
    return s;
}

// A tween of a vector property: the start is read by get when the tween begins.
template <class V, class Get, class Set>
TweenHandle VectorTween(Object* target, V to, float duration, Ease ease, Get get, Set set) {
    if (!target) return {};
    auto s = NewState(target, duration, ease);
    // onBegin writes the start value and apply reads it. They are separate closures, so they share
    // it through the heap.
    auto from = std::make_shared<V>();
    Ref<Object> ref(target);
    s->onBegin = [ref, from, get] {
        if (Object* o = ref.get()) *from = get(o);
    };
    s->apply = [ref, from, to, set](float e) {
        // Eased values above 1 carry on past the target: from 0 to 100, an e of 1.1 gives 110. At
        // exactly 1 the target itself is written, since the sum could differ from it by rounding.
        if (Object* o = ref.get()) set(o, e == 1.0f ? to : *from + (to - *from) * e);  // land exactly
    };
    return CurrentTweenSystem().Add(std::move(s));
}

}  // namespace

TweenHandle Tweens::Move(Transform* target, glm::vec3 to, float duration, Ease ease) {
    return VectorTween(
        target, to, duration, ease, [](Object* o) { return static_cast<Transform*>(o)->position(); },
        [](Object* o, glm::vec3 v) { static_cast<Transform*>(o)->SetPosition(v); });
}

TweenHandle Tweens::LocalMove(Transform* target, glm::vec3 to, float duration, Ease ease) {
    return VectorTween(
        target, to, duration, ease, [](Object* o) { return static_cast<Transform*>(o)->localPosition(); },
        [](Object* o, glm::vec3 v) { static_cast<Transform*>(o)->SetLocalPosition(v); });
}

TweenHandle Tweens::Scale(Transform* target, glm::vec3 to, float duration, Ease ease) {
    return VectorTween(
        target, to, duration, ease, [](Object* o) { return static_cast<Transform*>(o)->localScale(); },
        [](Object* o, glm::vec3 v) { static_cast<Transform*>(o)->SetLocalScale(v); });
}

TweenHandle Tweens::AnchorMove(RectTransform* target, glm::vec2 to, float duration, Ease ease) {
    return VectorTween(
        target, to, duration, ease,
        [](Object* o) { return static_cast<RectTransform*>(o)->anchoredPosition(); },
        [](Object* o, glm::vec2 v) { static_cast<RectTransform*>(o)->SetAnchoredPosition(v); });
}

TweenHandle Tweens::Rotate(Transform* target, glm::quat to, float duration, Ease ease) {
    if (!target) return {};
    auto s = NewState(target, duration, ease);
    auto from = std::make_shared<glm::quat>();
    Ref<Transform> ref(target);
    s->onBegin = [ref, from] {
        if (Transform* t = ref.get()) *from = t->rotation();
    };
    s->apply = [ref, from, to](float e) {
        // From 1 upwards the target rotation is set directly, so an overshooting curve holds there
        // instead of turning past it.
        if (Transform* t = ref.get()) t->SetRotation(e >= 1.0f ? to : glm::slerp(*from, to, e));
    };
    return CurrentTweenSystem().Add(std::move(s));
}

TweenHandle Tweens::Float(std::function<void(float)> setter, float from, float to, float duration,
                          Ease ease) {
    // An empty handle is returned for an empty setter, and chained calls on it do nothing.
    if (!setter) return {};
    auto s = std::make_shared<TweenState>();
    s->duration = duration;
    s->ease = ease;
    // The start is given by the caller, so there is no onBegin. With no target either, only a
    // link, the handle or the end of the duration stops this tween.
    s->apply = [setter = std::move(setter), from, to](float e) {
        setter(e == 1.0f ? to : from + (to - from) * e);
    };
    return CurrentTweenSystem().Add(std::move(s));
}

int Tweens::Kill(const Object* target, bool complete) {
    return CurrentTweenSystem().KillTweensOf(target, complete);
}

}  // namespace engine
