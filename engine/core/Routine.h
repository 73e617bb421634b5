// Timed sequences as C++20 coroutines. A routine is owned by a component; it is stopped when
// that component's object is deactivated or destroyed, which is what keeps pooled and
// short-lived objects safe to wait on. A routine that runs on one object but uses another's
// members is started with that other object as its owner, and stops with either.
//
//   Routine Blink(Image* image) {
//       co_await Wait(0.5f);          // scaled game seconds, frozen at time scale 0
//       co_await WaitRealtime(1.0f);  // unscaled seconds
//       co_await NextFrame();
//       co_await EndOfFrame();        // after rendering
//       co_await WaitUntil([&] { return ready; });
//       co_await OtherRoutine();      // nested: resumes here when it finishes
//   }
#pragma once

#include <coroutine>
#include <cstddef>
#include <functional>
#include <memory>
#include <utility>

namespace engine {

class Component;

enum class WaitKind { None, Scaled, Realtime, NextFrame, EndOfFrame, Until };

// State shared by every frame of one started routine (the outer coroutine and the routines it awaits).
struct RoutineState {
    WaitKind wait = WaitKind::None;
    double resumeAt = 0;      // scaled or real time, by wait kind
    long long waitFrame = 0;  // frame in which the wait began; a wait never ends in that frame
    std::function<bool()> until;
    std::coroutine_handle<> resumePoint;  // innermost suspended coroutine
    bool finished = false;
};

namespace detail {
// Coroutine frames come from per-size free lists, so starting a routine in a steady frame
// allocates nothing once as many have run at once before.
void* AllocateFrame(std::size_t size);
void FreeFrame(void* frame, std::size_t size) noexcept;
}  // namespace detail

class Routine {
  public:
    struct promise_type {
        static void* operator new(std::size_t size) { return detail::AllocateFrame(size); }
        static void operator delete(void* frame, std::size_t size) noexcept {
            detail::FreeFrame(frame, size);
        }

        std::shared_ptr<RoutineState> state;
        std::coroutine_handle<> continuation;  // set when awaited by another routine

        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept {
                auto& p = h.promise();
                if (p.continuation) return p.continuation;
                if (p.state) p.state->finished = true;
                return std::noop_coroutine();
            }
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { std::terminate(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            Reset();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    ~Routine() { Reset(); }

    bool valid() const { return static_cast<bool>(handle_); }
    Handle release() { return std::exchange(handle_, {}); }

    // Awaiting a routine from another routine runs it in place.
    bool await_ready() const noexcept { return !handle_ || handle_.done(); }
    template <class P>
    std::coroutine_handle<> await_suspend(std::coroutine_handle<P> parent) noexcept {
        auto& child = handle_.promise();
        child.state = parent.promise().state;
        child.continuation = parent;
        return handle_;
    }
    void await_resume() const noexcept {}

  private:
    void Reset() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }
    Handle handle_;
};

// Identifies one started routine for StopRoutine. Zero is "none".
struct RoutineHandle {
    unsigned long long id = 0;
    explicit operator bool() const { return id != 0; }
    bool operator==(const RoutineHandle&) const = default;
};

namespace detail {
struct WaitAwaiter {
    WaitKind kind;
    double seconds = 0;
    std::function<bool()> until;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<Routine::promise_type> h);
    void await_resume() const noexcept {}
};
}  // namespace detail

detail::WaitAwaiter Wait(double seconds);
detail::WaitAwaiter WaitRealtime(double seconds);
detail::WaitAwaiter NextFrame();
detail::WaitAwaiter EndOfFrame();
detail::WaitAwaiter WaitUntil(std::function<bool()> condition);

}  // namespace engine
