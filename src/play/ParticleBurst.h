#pragma once

#include <array>
#include <cstdint>

#include "platform/core/Component.h"
#include "platform/core/Vec2.h"

namespace wr {
class SpriteRenderer;
}

// A small burst of sparks for a landing, a catch or a hit: each time its pooled object is
// handed out, its sparks fly out from the centre with a little gravity, shrink and fade over
// `lifetime` seconds of scaled time. Its own number generator, so the game's draws stay as
// they were; nothing is allocated after the pool made it.
class ParticleBurst : public wr::Component {
public:
    static constexpr Hooks PerFrameHooks() { return {.update = true}; }
    static constexpr std::size_t kMaxSparks = 12;

    // Scene-set: the sparks (children of this object), how fast and how long they fly.
    std::array<wr::SpriteRenderer*, kMaxSparks> sparks{};
    std::size_t count = 0;
    float speedMin = 1.5f;
    float speedMax = 3.5f;
    float gravity = -6.0f;
    float lifetime = 0.5f;
    float sparkSize = 0.3f;
    // Up and to the sides only (a landing on the ground), or all round.
    bool upwards = false;

protected:
    void OnEnable() override;
    void OnUpdate() override;

private:
    float Next();

    std::array<wr::Vec2, kMaxSparks> velocity_{};
    std::array<wr::Vec2, kMaxSparks> offset_{};
    float age_ = 0.0f;
    std::uint32_t state_ = 0x9E3779B9u;
};
