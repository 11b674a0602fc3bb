#pragma once

#include <algorithm>
#include <array>
#include <cstdint>

#include "bot/DodgePlanner.h"

// The limits of a person at the keys, put between what the bot would do and the keys it
// presses, so that a balancing run plays the way an attentive player does rather than the way a
// machine can. Steering is re-decided only a few times a second, a decision reaches the keys a
// reaction time after the scene it was taken from, a key is held a little too long or too short, a
// small share of decisions is a slip (the wrong way, or standing), and a note is pressed at its
// crossing of the judging line give or take a Gaussian timing error. Its randomness comes from the
// run's seed alone, so a seed still decides the whole run.
class HumanPlayer {
public:
    struct Limits {
        float reactionSeconds = 0.25f;
        float jitterSeconds = 0.03f;  // standard deviation of a note press's timing error
        float decisionsPerSecond = 6.0f;
        float holdError = 0.1f;    // relative standard deviation of how long a way is held
        float slipShare = 0.003f;  // decisions that come out the wrong way altogether
    };

    HumanPlayer(const Limits& limits, std::uint64_t seed);

    const Limits& GetLimits() const { return limits_; }

    // The steering the hands give in a frame of `dt` scaled seconds, when the scene at the
    // frame's start asks for `wanted` (-1, 0 or +1) held for `holdSeconds` and then let go.
    int Steer(int wanted, float holdSeconds, float dt);
    // Whether Steer() for a frame of `dt` takes a decision: only then does it read `wanted`, so
    // the scene need not be planned for in the frames between.
    bool Deciding(float dt) const { return clock_ + std::max(0.0f, dt) >= nextDecision_; }

    // Where the cat will be when a decision taken now reaches the keys, the decisions already on
    // their way played forward: a person plans from there, not from where the cat is now.
    DodgePlanner::Cat Foresee(const DodgePlanner::Cat& cat, float dt) const;

    // Note mode. A note seen `secondsToLine` before its crossing is pressed at that crossing plus
    // the timing error; `id` tells notes apart (a note seen again keeps its first aim). Call
    // Press() once a frame after every Aim() of the frame: -1 left, +1 right, 0 nothing.
    void Aim(std::uintptr_t id, int side, float secondsToLine);
    int Press(float dt);
    // The notes left (an interlude ended): every aim is dropped.
    void ForgetNotes();

    // A standard normal number from the player's own stream.
    double Gaussian();

private:
    std::uint64_t Next();
    double Uniform();  // [0, 1)

    struct Decision {
        float due;
        float release;
        int direction;
    };
    struct Aimed {
        std::uintptr_t id = 0;
        int side = 0;
        float at = 0.0f;
        bool pressed = false;
    };
    static constexpr int kPending = 32;
    static constexpr int kAimed = 32;

    Limits limits_;
    std::uint64_t state_;
    float clock_ = 0.0f;
    float nextDecision_ = 0.0f;
    Decision acting_{0.0f, 0.0f, 0};
    std::array<Decision, kPending> pending_{};
    int pendingCount_ = 0;
    float noteClock_ = 0.0f;
    std::array<Aimed, kAimed> aimed_{};
};
