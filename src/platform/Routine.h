#pragma once

#include <coroutine>
#include <cstddef>
#include <functional>
#include <memory>

#include "platform/FramePool.h"
#include "platform/RoutineWait.h"
#include "platform/WebRequest.h"

namespace wr {

// A stepped routine: a coroutine that the frame loop resumes. Write it as a function returning
// Routine and start it with Component::StartRoutine; its first step runs inside that call.
//
//     Routine Blink() {
//         co_await WaitForSeconds{0.2f};
//         co_await NextFrame{};
//     }
class Routine {
public:
    struct promise_type {
        RoutineWait wait;
        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept;

        static void* operator new(std::size_t size) { return FramePool::Allocate(size); }
        static void operator delete(void* block, std::size_t size) noexcept {
            FramePool::Release(block, size);
        }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    Routine(Routine&& other) noexcept : handle_(other.handle_) { other.handle_ = nullptr; }
    Routine& operator=(Routine&& other) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

    // Hands the coroutine over to the scheduler, which destroys it when it ends.
    Handle Release() {
        Handle h = handle_;
        handle_ = nullptr;
        return h;
    }
    bool Valid() const { return static_cast<bool>(handle_); }

private:
    explicit Routine(Handle h) : handle_(h) {}
    Handle handle_;
};

namespace detail {
struct WaitAwaiter {
    RoutineWait wait;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept { h.promise().wait = wait; }
    void await_resume() const noexcept {}
};
}  // namespace detail

// Resumes on the next frame.
struct NextFrame {
    detail::WaitAwaiter operator co_await() const noexcept {
        return {{RoutineWait::Kind::NextFrame, 0.0, nullptr, nullptr}};
    }
};

// Resumes once this many seconds of scaled time have passed (never while the time scale is 0).
struct WaitForSeconds {
    float seconds;
    detail::WaitAwaiter operator co_await() const noexcept {
        return {{RoutineWait::Kind::ScaledSeconds, seconds, nullptr, nullptr}};
    }
};

// Resumes once this many seconds of real time have passed, whatever the time scale.
struct WaitForSecondsRealtime {
    float seconds;
    detail::WaitAwaiter operator co_await() const noexcept {
        return {{RoutineWait::Kind::RealSeconds, seconds, nullptr, nullptr}};
    }
};

// Resumes on the first frame on which the request is done.
struct WaitForRequest {
    std::shared_ptr<WebRequest> request;
    detail::WaitAwaiter operator co_await() const noexcept {
        return {{RoutineWait::Kind::Request, 0.0, request.get(), nullptr}};
    }
};

// Resumes on the first frame on which the condition holds.
struct WaitUntil {
    std::function<bool()> condition;
    detail::WaitAwaiter operator co_await() const noexcept {
        return {{RoutineWait::Kind::Until, 0.0, nullptr, &condition}};
    }
};

}  // namespace wr
