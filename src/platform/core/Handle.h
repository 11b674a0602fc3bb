#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>

namespace wr {

// Names a scene object or a component: a slot in its scene's table and the generation the slot
// had when the scene issued it. Once the object or component is destroyed the slot's generation
// moves on, so every copy of the handle reads as gone, also after the slot is reused. The
// default handle names nothing (its value is 0).
class Handle {
public:
    constexpr Handle() = default;
    constexpr Handle(std::uint32_t slot, std::uint32_t generation)
        : index_(slot + 1), generation_(generation) {}

    constexpr bool IsNone() const { return index_ == 0; }
    constexpr explicit operator bool() const { return index_ != 0; }
    constexpr std::uint32_t Slot() const { return index_ - 1; }
    constexpr std::uint32_t Generation() const { return generation_; }
    constexpr std::uint64_t Value() const {
        return (static_cast<std::uint64_t>(generation_) << 32) | index_;
    }
    constexpr bool operator==(const Handle&) const = default;

private:
    std::uint32_t index_ = 0;  // slot + 1; 0 is no slot
    std::uint32_t generation_ = 0;
};

}  // namespace wr

template <>
struct std::hash<wr::Handle> {
    std::size_t operator()(const wr::Handle& handle) const noexcept {
        return std::hash<std::uint64_t>{}(handle.Value());
    }
};
