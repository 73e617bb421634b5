/*
 * Supplies memory for coroutine frames and records what a suspended routine is waiting for. Freed
 * frames go onto per-thread lists by size class, where the next allocation of that class finds
 * them. The wait functions only build awaiters; the deadline is worked out when the coroutine
 * suspends.
 */
#include "engine/core/Routine.h"

#include "engine/core/World.h"

namespace engine {

namespace detail {

namespace {

// Frames are rounded up to 64 bytes; lists cover frames up to 4 KiB, bigger ones go to the heap.
constexpr std::size_t kGrain = 64;
constexpr std::size_t kClasses = 64;

// The link lives inside the freed frame itself, so the lists need no memory of their own.
struct FreeBlock {
    FreeBlock* next;
};

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kReuseFrames = false;  // let the sanitizer see every frame's lifetime
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kReuseFrames = false;
#else
constexpr bool kReuseFrames = true;
#endif
#else
constexpr bool kReuseFrames = true;
#endif

FreeBlock*& FreeList(std::size_t sizeClass) {
    thread_local FreeBlock* lists[kClasses] = {};
    return lists[sizeClass];
}

// Sizes 1 to 64 give class 0, 65 gives 1 and 4096 gives 63; 4097 gives 64, which is past the
// lists.
std::size_t SizeClass(std::size_t size) {
    return (size + kGrain - 1) / kGrain - 1;
}

}  // namespace

void* AllocateFrame(std::size_t size) {
    const std::size_t c = SizeClass(size);
    if (!kReuseFrames || c >= kClasses) return ::operator new(size);
    if (FreeBlock* block = FreeList(c)) {
        FreeList(c) = block->next;
        return block;
    }
    // Allocates the full class size, not the requested one, because any frame of this class may
    // reuse the block later.
    return ::operator new((c + 1) * kGrain);
}

void FreeFrame(void* frame, std::size_t size) noexcept {
    const std::size_t c = SizeClass(size);
    if (!kReuseFrames || c >= kClasses) {
        ::operator delete(frame);
        return;
    }
    auto* block = static_cast<FreeBlock*>(frame);
    block->next = FreeList(c);
    FreeList(c) = block;
}
// Needs promise().state to be set already; a nested routine gets its parent's. Each wait
// overwrites the last one in that shared state, and h is the innermost coroutine, so resuming
// continues there. Deadlines are absolute: Wait(0.5) at time 12 stores 12.5.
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
