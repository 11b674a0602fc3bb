#pragma once

#include <algorithm>
#include <cmath>

// How a player who has seen where to go steers the cat there and stops: more speed that way
// while far, none (the cat slows by itself) once stopping would bring it there, and the other
// way when it is running the wrong way. -1, 0 or +1 for the horizontal input.
inline int SteerTowards(float x, float velocity, float target, float deceleration) {
    const float way = target - x;
    if (std::fabs(way) < 0.05f && std::fabs(velocity) < 1.0f) {
        return 0;
    }
    const int toward = way > 0.0f ? 1 : -1;
    if (velocity * static_cast<float>(toward) < 0.0f) {
        return toward;  // turn
    }
    const float stopping = velocity * velocity / (2.0f * deceleration);
    return stopping + 0.05f < std::fabs(way) ? toward : 0;
}

// One frame of the cat's own running rule: the velocity moves towards the held way's top speed
// (or towards standing without input), then the cat moves by it, held in its range.
struct RunningCat {
    float x = 0.0f;
    float v = 0.0f;
    float speed = 9.0f;
    float acceleration = 75.0f;
    float deceleration = 70.0f;
    float minX = -8.8f;
    float maxX = 8.8f;

    void Step(int input, float dt) {
        const float target = static_cast<float>(input) * speed;
        const float rate = (input != 0 ? acceleration : deceleration) * dt;
        v = v < target ? std::min(v + rate, target) : std::max(v - rate, target);
        x = std::clamp(x + v * dt, minX, maxX);
    }
};
