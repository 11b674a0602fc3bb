/*
 * Handles the two ends of a routine: logging an exception that escapes its body, and destroying
 * the coroutine while a Routine still owns it. After the logging the coroutine reaches its final
 * suspend and counts as done.
 */
#include "platform/time/Routine.h"

#include <exception>
#include <string>

#include "platform/core/Log.h"

namespace wr {

void Routine::promise_type::unhandled_exception() noexcept {
    try {
        std::rethrow_exception(std::current_exception());
    } catch (const std::exception& e) {
        Log::Error(std::string("Routine ended by an exception: ") + e.what());
    } catch (...) {
        Log::Error("Routine ended by an unknown exception");
    }
}

Routine& Routine::operator=(Routine&& other) noexcept {
    if (this != &other) {
        if (handle_) {
            handle_.destroy();
        }
        handle_ = other.handle_;
        // Leaves one owner, or both destructors would destroy the same coroutine.
        other.handle_ = nullptr;
    }
    return *this;
}

Routine::~Routine() {
    if (handle_) {
        handle_.destroy();
    }
}

}  // namespace wr
