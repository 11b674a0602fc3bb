/*
 * Turns degrees into a unit vector: 0 gives (0, -1), 90 gives (1, 0).
 */
#include "play/FallMotion.h"

#include <cmath>
#include <numbers>

wr::Vec2 FallMotion::Down(float rotationDegrees) {
    const float radians = rotationDegrees * std::numbers::pi_v<float> / 180.0f;
    return {std::sin(radians), -std::cos(radians)};
}
