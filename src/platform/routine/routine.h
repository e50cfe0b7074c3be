#pragma once

#include <coroutine>
#include <functional>
#include <utility>

#include "platform/routine/routine_frames.h"

namespace fw {

// What a suspended sequence waits for before the scheduler resumes it.
struct WaitRequest {
    enum class Kind { NextFrame, GameSeconds, UnscaledSeconds, Until };
    Kind kind = Kind::NextFrame;
    float seconds = 0.0f;
    std::function<bool()> condition;
};

// A timed sequence written as a C++20 coroutine:
//
//     Routine LevelManager::NextPrefab() {
//         co_await wait_seconds(1);
//         ...
//     }
//
// The coroutine does not run until a component hands it to StartCoroutine, which runs it to its first
// wait at once; the World's scheduler resumes it from then on.
class Routine {
public:
    struct promise_type {
        WaitRequest wait;
        static void* operator new(std::size_t size) { return RoutineFrames::take(size); }
        static void operator delete(void* frame, std::size_t size) noexcept { RoutineFrames::give(frame, size); }
        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { throw; }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            if (handle_) handle_.destroy();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    ~Routine() {
        if (handle_) handle_.destroy();
    }

    // Gives up ownership of the coroutine frame (to the scheduler).
    Handle release() { return std::exchange(handle_, {}); }

private:
    explicit Routine(Handle handle) : handle_(handle) {}
    Handle handle_;
};

// Awaitable that records the wait in the promise and suspends.
struct RoutineWait {
    WaitRequest request;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle handle) { handle.promise().wait = std::move(request); }
    void await_resume() const noexcept {}
};

// Seconds of game time: stands still while the time scale is 0.
inline RoutineWait wait_seconds(float seconds) {
    return {{WaitRequest::Kind::GameSeconds, seconds, {}}};
}
// Seconds of real time, whatever the time scale.
inline RoutineWait wait_unscaled(float seconds) {
    return {{WaitRequest::Kind::UnscaledSeconds, seconds, {}}};
}
// Resumes in the next frame's routine pass.
inline RoutineWait next_frame() {
    return {{WaitRequest::Kind::NextFrame, 0.0f, {}}};
}
// Resumes in the first routine pass (from the next frame on) in which the condition holds.
inline RoutineWait wait_until(std::function<bool()> condition) {
    return {{WaitRequest::Kind::Until, 0.0f, std::move(condition)}};
}

}  // namespace fw
