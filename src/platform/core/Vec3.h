/*
 * Three floats with scaling, exact equality and length, e.g. (2, 3, 6) has length 7. An instance
 * starts at zero by default.
 */
#pragma once

#include <cmath>

namespace wr {

struct Vec3 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    constexpr Vec3() = default;
    constexpr Vec3(float xValue, float yValue, float zValue) : x(xValue), y(yValue), z(zValue) {}

    constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr bool operator==(const Vec3&) const = default;
    float Length() const { return std::sqrt(x * x + y * y + z * z); }
};

}  // namespace wr
