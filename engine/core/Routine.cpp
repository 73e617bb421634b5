#include "engine/core/Routine.h"

#include "engine/core/World.h"

namespace engine {

namespace detail {
void WaitAwaiter::await_suspend(std::coroutine_handle<Routine::promise_type> h) {
    RoutineState& s = *h.promise().state;
    const TimeState& t = World::Current().time();
    s.wait = kind;
    s.resumePoint = h;
    s.waitFrame = t.frameCount;
    s.until = std::move(until);
    if (kind == WaitKind::Scaled) s.resumeAt = t.time + seconds;
    if (kind == WaitKind::Realtime) s.resumeAt = t.realtimeSinceStartup + seconds;
}
}  // namespace detail

detail::WaitAwaiter Wait(double seconds) {
    return {WaitKind::Scaled, seconds, {}};
}
detail::WaitAwaiter WaitRealtime(double seconds) {
    return {WaitKind::Realtime, seconds, {}};
}
detail::WaitAwaiter NextFrame() {
    return {WaitKind::NextFrame, 0, {}};
}
detail::WaitAwaiter EndOfFrame() {
    return {WaitKind::EndOfFrame, 0, {}};
}
detail::WaitAwaiter WaitUntil(std::function<bool()> condition) {
    return {WaitKind::Until, 0, std::move(condition)};
}

}  // namespace engine
