#pragma once

#include <array>
#include <cstddef>
#include <vector>

// Chooses the steering of the next frame for a cat that must not be touched by falling
// enemies and wants to reach a goal x. It tries a handful of short plans (hold left or right
// for a number of frames, then let go; or stand still), plays each forward with the cat's own
// acceleration rules against the enemies' straight falls, and takes the plan that stays clear
// longest and ends nearest the goal. Where a plan ends is known before its touches are looked
// for, and nothing can beat the best plan found so far by more than its distance to the goal,
// so the plans are tried nearest end first and most of them are never played against the
// enemies at all.
class DodgePlanner {
public:
    struct Cat {
        float x = 0.0f;
        float velocity = 0.0f;
        float halfWidth = 0.5f;
        float bottom = 0.0f;
        float top = 1.0f;
        float speed = 9.0f;
        float acceleration = 75.0f;
        float deceleration = 70.0f;
        // Where the cat's centre is held in.
        float minX = -8.0f;
        float maxX = 8.0f;
    };
    struct Enemy {
        float x = 0.0f;
        float y = 0.0f;
        float halfWidth = 0.3f;
        float halfHeight = 0.3f;
        float fallSpeed = 3.0f;  // units per second, downwards
    };

    // Frames looked ahead.
    static constexpr int kHorizon = 75;
    // Extra room kept around the cat's box.
    static constexpr float kMarginX = 0.14f;
    static constexpr float kMarginY = 0.12f;

    DodgePlanner();

    // The cat's own walking rule for one frame steered `h`: the one the plans are played with.
    static void Move(int h, const Cat& cat, float dt, float& x, float& v);

    // -1, 0 or +1. `groundTop` is where enemies land and stop being dangerous; dt the frame's
    // length in scaled seconds. `holdFrames`, when given, gets how long the chosen plan holds
    // that way, for a player who does not re-plan every frame; `clear` whether it stays clear of
    // every enemy all the frames looked ahead (when none does, the one touched last is chosen).
    int Choose(const Cat& cat, const std::vector<Enemy>& enemies, float groundTop, float goalX,
               float dt, int* holdFrames = nullptr, bool* clear = nullptr) const;

private:
    struct Plan {
        int direction;
        int holdFrames;
    };
    // An enemy that is in the cat's band from frame `from` to frame `to`: a touch there when the
    // cat's centre is closer to `x` than `reach`.
    struct Danger {
        float x;
        float reach;
        int from;
        int to;
    };
    // Where the cat is at each frame while it holds one way from the start, and the frame of its
    // first touch that way (kHorizon + 1 for none) among the frames up to `scanned`: the touches
    // are only looked for as far as a plan that holds that long asks.
    struct Held {
        std::array<float, kHorizon + 1> x{};
        std::array<float, kHorizon + 1> v{};
        int scanned = 0;
        int touch = kHorizon + 1;
    };
    // A plan with where it ends when nothing touches it, and the cost of ending there: the
    // least the plan can cost.
    struct Candidate {
        float least;
        int plan;
    };
    // The frame of the first touch, or kHorizon + 1 when the plan stays clear; `endX` is where
    // the cat ends.
    int Play(const Plan& plan, const Cat& cat, float dt, float& endX) const;
    // Where the plan's cat comes to rest (or stands at the horizon) when nothing touches it.
    float RestX(const Plan& plan, const Cat& cat, float dt) const;
    void Hold(int direction, const Cat& cat, float dt) const;
    // Looks for the first touch of a held way up to `frame`.
    void ScanHeld(Held& held, int frame) const;
    bool Touches(int frame, float x) const;
    // The first touch at `frame` or later of a cat that stands at x, kHorizon + 1 for none.
    int FirstTouchStanding(int frame, float x) const;
    // The first of the frames 1..kHorizon where `holds` does (kHorizon + 1 for none), for a test
    // that holds on once it holds.
    template <class Test>
    static int FirstFrame(const Test& holds) {
        int lo = 1;
        int hi = kHorizon;
        while (lo <= hi) {
            const int mid = lo + (hi - lo) / 2;
            if (holds(mid)) {
                hi = mid - 1;
            } else {
                lo = mid + 1;
            }
        }
        return lo;
    }
    // The enemies' falls do not depend on the plan: when each of them is in the cat's band is
    // found once per choice, so that a plan only tests the cat's place against those.
    void FindDangers(const Cat& cat, const std::vector<Enemy>& enemies, float groundTop,
                     float dt) const;

    std::vector<Plan> plans_;
    // Scratch of one choice, kept so that steady play does not allocate.
    mutable std::vector<Danger> dangers_;
    mutable std::array<Held, 2> held_{};
    mutable std::vector<Candidate> candidates_;
};
