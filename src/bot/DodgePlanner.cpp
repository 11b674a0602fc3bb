#include "bot/DodgePlanner.h"

#include <algorithm>
#include <cmath>

DodgePlanner::DodgePlanner() {
    plans_.push_back({0, 0});
    for (const int hold : {2, 4, 7, 10, 14, 19, 25, 32, 42, 55, kHorizon}) {
        plans_.push_back({-1, hold});
        plans_.push_back({1, hold});
    }
}

int DodgePlanner::Play(const Plan& plan, const Cat& cat, const std::vector<Enemy>& enemies,
                       float groundTop, float dt, float& endX) const {
    float x = cat.x;
    float v = cat.velocity;
    for (int frame = 1; frame <= kHorizon; ++frame) {
        // The cat's own rule: approach the target speed at the rate of holding or of letting go.
        const int h = frame <= plan.holdFrames ? plan.direction : 0;
        const float target = static_cast<float>(h) * cat.speed;
        const float rate = h != 0 ? cat.acceleration : cat.deceleration;
        const float step = rate * dt;
        v = v < target ? std::min(v + step, target) : std::max(v - step, target);
        x = std::clamp(x + v * dt, cat.minX, cat.maxX);
        const float t = static_cast<float>(frame) * dt;
        for (const Enemy& e : enemies) {
            const float y = e.y - e.fallSpeed * t;
            if (y - e.halfHeight <= groundTop) {
                continue;  // landed: its collider is off
            }
            if (std::fabs(x - e.x) < cat.halfWidth + e.halfWidth + kMarginX &&
                y - e.halfHeight < cat.top + kMarginY && y + e.halfHeight > cat.bottom - kMarginY) {
                endX = x;
                return frame;
            }
        }
    }
    endX = x;
    return kHorizon + 1;
}

int DodgePlanner::Choose(const Cat& cat, const std::vector<Enemy>& enemies, float groundTop,
                         float goalX, float dt) const {
    if (dt <= 0.0f) {
        return 0;  // time stands still: nothing moves, nothing to dodge
    }
    float bestCost = 0.0f;
    int best = 0;
    bool first = true;
    // Near an edge only one way out is left, so ending there costs extra, unless that is where
    // the goal lies (a note item at the edge of the screen).
    const float edgeRoom = 1.2f;
    const bool goalAtEdge = goalX < cat.minX + edgeRoom || goalX > cat.maxX - edgeRoom;
    for (const Plan& plan : plans_) {
        float endX = cat.x;
        const int touch = Play(plan, cat, enemies, groundTop, dt, endX);
        float cost = std::fabs(endX - goalX);
        if (!goalAtEdge && (endX < cat.minX + edgeRoom || endX > cat.maxX - edgeRoom)) {
            cost += 1.5f;
        }
        if (touch <= kHorizon) {
            cost += 1000.0f * static_cast<float>(kHorizon + 1 - touch);
        }
        if (first || cost < bestCost) {
            bestCost = cost;
            best = plan.holdFrames > 0 ? plan.direction : 0;
            first = false;
        }
    }
    return best;
}
