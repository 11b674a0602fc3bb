#pragma once

#include <cstdint>

namespace wr {

class BoxCollider2D;

// One touching pair of colliders, lower serial first. The key orders contacts by the serials
// of both sides, so that begins go out in the order the colliders joined.
struct Contact {
    enum class State : std::uint8_t {
        Pending,        // committed this step; its begin has not gone out yet
        Delivering,     // its begin is being delivered to the two sides
        EndAfterBegin,  // switched off during its own begin: the end follows that begin
        Delivered,      // both sides heard the begin; an end is owed to them
        Ended,          // over; the next step drops it
    };

    static std::uint64_t Key(int serialA, int serialB) {
        return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(serialA)) << 32) |
               static_cast<std::uint32_t>(serialB);
    }
    bool Live() const {
        return state == State::Pending || state == State::Delivering || state == State::Delivered;
    }

    std::uint64_t key = 0;
    BoxCollider2D* a = nullptr;  // joined first
    BoxCollider2D* b = nullptr;
    std::uint32_t bodyA = 0;  // their places in the physics' arrays
    std::uint32_t bodyB = 0;
    State state = State::Pending;
};

}  // namespace wr
