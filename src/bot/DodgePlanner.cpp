#include "bot/DodgePlanner.h"

#include <algorithm>
#include <cmath>

DodgePlanner::DodgePlanner() {
    dangers_.reserve(64);
    plans_.push_back({0, 0});
    for (const int hold : {2, 4, 7, 10, 14, 19, 25, 32, 42, 55, kHorizon}) {
        plans_.push_back({-1, hold});
        plans_.push_back({1, hold});
    }
    candidates_.reserve(plans_.size());
}

void DodgePlanner::FindDangers(const Cat& cat, const std::vector<Enemy>& enemies, float groundTop,
                               float dt) const {
    dangers_.clear();
    for (const Enemy& e : enemies) {
        // An enemy only falls, so the frames it spends in the cat's band form one run: its ends
        // are found by halving, with the very tests a look at every frame would make.
        const auto yAt = [&](int frame) {
            const float t = static_cast<float>(frame) * dt;
            return e.y - e.fallSpeed * t;
        };
        // Its bottom is under the cat's top: true from some frame on.
        const auto low = [&](int frame) { return yAt(frame) - e.halfHeight < cat.top + kMarginY; };
        // Landed (its collider is off) or under the cat: true from some frame on.
        const auto gone = [&](int frame) {
            const float y = yAt(frame);
            return y - e.halfHeight <= groundTop || !(y + e.halfHeight > cat.bottom - kMarginY);
        };
        const int from = FirstFrame(low);
        const int to = FirstFrame(gone) - 1;
        if (from <= to) {
            dangers_.push_back({e.x, cat.halfWidth + e.halfWidth + kMarginX, from, to});
        }
    }
}

bool DodgePlanner::Touches(int frame, float x) const {
    for (const Danger& d : dangers_) {
        if (frame >= d.from && frame <= d.to && std::fabs(x - d.x) < d.reach) {
            return true;
        }
    }
    return false;
}

int DodgePlanner::FirstTouchStanding(int frame, float x) const {
    int touch = kHorizon + 1;
    for (const Danger& d : dangers_) {
        if (d.to >= frame && std::fabs(x - d.x) < d.reach) {
            touch = std::min(touch, std::max(frame, d.from));
        }
    }
    return touch;
}

// The cat's own rule: approach the target speed at the rate of holding or of letting go.
void DodgePlanner::Move(int h, const Cat& cat, float dt, float& x, float& v) {
    const float target = static_cast<float>(h) * cat.speed;
    const float rate = h != 0 ? cat.acceleration : cat.deceleration;
    const float step = rate * dt;
    v = v < target ? std::min(v + step, target) : std::max(v - step, target);
    x = std::clamp(x + v * dt, cat.minX, cat.maxX);
}

void DodgePlanner::Hold(int direction, const Cat& cat, float dt) const {
    Held& held = held_[direction < 0 ? 0 : 1];
    held.x[0] = cat.x;
    held.v[0] = cat.velocity;
    held.scanned = 0;
    held.touch = kHorizon + 1;
    float x = cat.x;
    float v = cat.velocity;
    for (int frame = 1; frame <= kHorizon; ++frame) {
        Move(direction, cat, dt, x, v);
        held.x[static_cast<std::size_t>(frame)] = x;
        held.v[static_cast<std::size_t>(frame)] = v;
    }
}

void DodgePlanner::ScanHeld(Held& held, int frame) const {
    while (held.scanned < frame && held.touch > kHorizon) {
        ++held.scanned;
        if (Touches(held.scanned, held.x[static_cast<std::size_t>(held.scanned)])) {
            held.touch = held.scanned;
        }
    }
}

float DodgePlanner::RestX(const Plan& plan, const Cat& cat, float dt) const {
    float x = cat.x;
    float v = cat.velocity;
    int frame = 1;
    if (plan.holdFrames > 0) {
        const Held& held = held_[plan.direction < 0 ? 0 : 1];
        x = held.x[static_cast<std::size_t>(plan.holdFrames)];
        v = held.v[static_cast<std::size_t>(plan.holdFrames)];
        frame = plan.holdFrames + 1;
    }
    // The same steps as Play's, which stops walking at the first frame that leaves it standing.
    for (; frame <= kHorizon; ++frame) {
        Move(0, cat, dt, x, v);
        if (v == 0.0f) {
            break;
        }
    }
    return x;
}

int DodgePlanner::Play(const Plan& plan, const Cat& cat, float dt, float& endX) const {
    float x = cat.x;
    float v = cat.velocity;
    int frame = 1;
    if (plan.holdFrames > 0) {
        // The held frames are the same for every plan of a direction: played once, in Hold.
        Held& held = held_[plan.direction < 0 ? 0 : 1];
        ScanHeld(held, plan.holdFrames);
        if (held.touch <= plan.holdFrames) {
            endX = held.x[static_cast<std::size_t>(held.touch)];
            return held.touch;
        }
        x = held.x[static_cast<std::size_t>(plan.holdFrames)];
        v = held.v[static_cast<std::size_t>(plan.holdFrames)];
        frame = plan.holdFrames + 1;
    }
    for (; frame <= kHorizon; ++frame) {
        Move(0, cat, dt, x, v);
        if (Touches(frame, x)) {
            endX = x;
            return frame;
        }
        if (v == 0.0f) {
            // Standing, and already held inside the edges: the cat stays where it is, so the
            // rest of the look ahead only asks whether something falls onto that place.
            endX = x;
            return FirstTouchStanding(frame + 1, x);
        }
    }
    endX = x;
    return kHorizon + 1;
}

int DodgePlanner::Choose(const Cat& cat, const std::vector<Enemy>& enemies, float groundTop,
                         float goalX, float dt, int* holdFrames, bool* clear) const {
    if (holdFrames != nullptr) {
        *holdFrames = 0;
    }
    if (clear != nullptr) {
        *clear = true;
    }
    if (dt <= 0.0f) {
        return 0;  // time stands still: nothing moves, nothing to dodge
    }
    // Near an edge only one way out is left, so ending there costs extra, unless that is where
    // the goal lies (a note item at the edge of the screen).
    const float edgeRoom = 1.2f;
    const bool goalAtEdge = goalX < cat.minX + edgeRoom || goalX > cat.maxX - edgeRoom;
    const auto placeCost = [&](float endX) {
        float cost = std::fabs(endX - goalX);
        if (!goalAtEdge && (endX < cat.minX + edgeRoom || endX > cat.maxX - edgeRoom)) {
            cost += 1.5f;
        }
        return cost;
    };
    FindDangers(cat, enemies, groundTop, dt);
    Hold(-1, cat, dt);
    Hold(1, cat, dt);
    // A touch costs a thousand a frame, more than any place can, so a plan costs at least what
    // its resting place costs: tried cheapest place first, the search ends at the first plan
    // that cannot beat the best one played. Among plans of the same cost the earlier one in the
    // list wins, whichever order they were played in.
    candidates_.clear();
    for (std::size_t i = 0; i < plans_.size(); ++i) {
        candidates_.push_back({placeCost(RestX(plans_[i], cat, dt)), static_cast<int>(i)});
    }
    std::sort(candidates_.begin(), candidates_.end(), [](const Candidate& a, const Candidate& b) {
        return a.least < b.least || (a.least == b.least && a.plan < b.plan);
    });
    float bestCost = 0.0f;
    int bestPlan = -1;
    int bestTouch = kHorizon + 1;
    for (const Candidate& candidate : candidates_) {
        if (bestPlan >= 0 && (candidate.least > bestCost ||
                              (candidate.least == bestCost && candidate.plan > bestPlan))) {
            break;  // sorted: every later one costs at least this much and comes later
        }
        const Plan& plan = plans_[static_cast<std::size_t>(candidate.plan)];
        float endX = cat.x;
        const int touch = Play(plan, cat, dt, endX);
        float cost = placeCost(endX);
        if (touch <= kHorizon) {
            cost += 1000.0f * static_cast<float>(kHorizon + 1 - touch);
        }
        if (bestPlan < 0 || cost < bestCost || (cost == bestCost && candidate.plan < bestPlan)) {
            bestCost = cost;
            bestPlan = candidate.plan;
            bestTouch = touch;
        }
    }
    const Plan& best = plans_[static_cast<std::size_t>(bestPlan)];
    if (holdFrames != nullptr) {
        *holdFrames = best.holdFrames;
    }
    if (clear != nullptr) {
        *clear = bestTouch > kHorizon;
    }
    return best.holdFrames > 0 ? best.direction : 0;
}
