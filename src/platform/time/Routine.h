#pragma once

#include <cstddef>
#include <memory>
#include <type_traits>
#include "platform/time/Coroutine.h"

#include "platform/net/WebRequest.h"
#include "platform/time/FramePool.h"
#include "platform/time/RoutineWait.h"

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
            return Routine(coro::coroutine_handle<promise_type>::from_promise(*this));
        }
        coro::suspend_always initial_suspend() noexcept { return {}; }
        coro::suspend_always final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept;

        static void* operator new(std::size_t size) { return FramePool::Allocate(size); }
        static void operator delete(void* block, std::size_t size) noexcept {
            FramePool::Release(block, size);
        }
    };
    using Handle = coro::coroutine_handle<promise_type>;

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
        return {{RoutineWait::Kind::NextFrame, 0.0, nullptr}};
    }
};

// Resumes once this many seconds of scaled time have passed (never while the time scale is 0).
struct WaitForSeconds {
    float seconds;
    detail::WaitAwaiter operator co_await() const noexcept {
        return {{RoutineWait::Kind::ScaledSeconds, seconds, nullptr}};
    }
};

// Resumes once this many seconds of real time have passed, whatever the time scale.
struct WaitForSecondsRealtime {
    float seconds;
    detail::WaitAwaiter operator co_await() const noexcept {
        return {{RoutineWait::Kind::RealSeconds, seconds, nullptr}};
    }
};

// Resumes on the first frame on which the request is done. The caller keeps the request
// alive. Awaiters here own nothing: some compilers destroy a temporary awaiter of a co_await
// twice, which is harmless only for trivially destructible ones.
struct WaitForRequest {
    const WebRequest* request;
    explicit WaitForRequest(const WebRequest* r) : request(r) {}
    explicit WaitForRequest(const std::shared_ptr<WebRequest>& r) : request(r.get()) {}
    detail::WaitAwaiter operator co_await() const noexcept {
        return {{RoutineWait::Kind::Request, 0.0, request}};
    }
};

static_assert(std::is_trivially_destructible_v<WaitForSeconds> &&
              std::is_trivially_destructible_v<WaitForSecondsRealtime> &&
              std::is_trivially_destructible_v<NextFrame> &&
              std::is_trivially_destructible_v<WaitForRequest>);

}  // namespace wr
