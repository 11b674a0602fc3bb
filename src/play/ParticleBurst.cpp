/*
 * Animates a short spark effect: enabling the object draws a new velocity for each spark and puts
 * it back at the centre, then each update adds gravity, moves the offsets and writes position,
 * size and alpha to the sprites.
 */
#include "play/ParticleBurst.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/render/SpriteRenderer.h"

// The multiply and add wrap modulo 2^32; the top 24 bits fit a float exactly, so the result is at
// least 0 and below 1.
float ParticleBurst::Next() {
    state_ = state_ * 1664525u + 1013904223u;
    return static_cast<float>(state_ >> 8) / static_cast<float>(1u << 24);
}

void ParticleBurst::OnEnable() {
    age_ = 0.0f;
    const float pi = 3.14159265f;
    for (std::size_t i = 0; i < count && i < kMaxSparks; ++i) {
        // Evenly round (or over the upper half), each a little off its share.
        const float share = (static_cast<float>(i) + Next()) / static_cast<float>(count);
        // Upwards keeps to 0.08 pi up to 0.92 pi, about 14 to 166 degrees, so no spark starts
        // level.
        const float angle = upwards ? pi * (0.08f + 0.84f * share) : 2.0f * pi * share;
        const float speed = speedMin + (speedMax - speedMin) * Next();
        velocity_[i] = {std::cos(angle) * speed, std::sin(angle) * speed};
        offset_[i] = {};
        if (wr::SpriteRenderer* spark = sparks[i]) {
            spark->Owner().SetLocalPosition({});
            spark->size = {sparkSize, sparkSize};
            spark->color.a = 1.0f;
        }
    }
}

void ParticleBurst::OnUpdate() {
    const float dt = GetTime().deltaTime;
    age_ += dt;
    const float left = std::clamp(1.0f - age_ / std::max(lifetime, 1e-3f), 0.0f, 1.0f);
    for (std::size_t i = 0; i < count && i < kMaxSparks; ++i) {
        wr::SpriteRenderer* spark = sparks[i];
        if (spark == nullptr) {
            continue;
        }
        velocity_[i].y += gravity * dt;
        offset_[i].x += velocity_[i].x * dt;
        offset_[i].y += velocity_[i].y * dt;
        spark->Owner().SetLocalPosition(offset_[i]);
        const float side = sparkSize * (0.4f + 0.6f * left);
        spark->size = {side, side};
        spark->color.a = left;
    }
}
