#include "bot/HumanPlayer.h"

#include <algorithm>
#include <cmath>

HumanPlayer::HumanPlayer(const Limits& limits, std::uint64_t seed)
    : limits_(limits), state_(seed ^ 0x6a09e667f3bcc909ULL) {}

// splitmix64: the same numbers from every compiler and standard library, unlike the standard
// distributions.
std::uint64_t HumanPlayer::Next() {
    state_ += 0x9e3779b97f4a7c15ULL;
    std::uint64_t z = state_;
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
}

double HumanPlayer::Uniform() {
    return static_cast<double>(Next() >> 11) * (1.0 / 9007199254740992.0);
}

double HumanPlayer::Gaussian() {
    // Box-Muller; 1 - u keeps the logarithm away from zero.
    const double u = 1.0 - Uniform();
    const double v = Uniform();
    return std::sqrt(-2.0 * std::log(u)) * std::cos(6.283185307179586 * v);
}

int HumanPlayer::Steer(int wanted, float holdSeconds, float dt) {
    clock_ += std::max(0.0f, dt);
    if (clock_ >= nextDecision_) {
        // The next decision comes a little irregularly, never faster than the rate allows.
        const float period = 1.0f / std::max(0.5f, limits_.decisionsPerSecond);
        nextDecision_ = clock_ + period * static_cast<float>(0.75 + 0.5 * Uniform());
        int direction = wanted;
        float hold =
            holdSeconds * std::max(0.0f, 1.0f + limits_.holdError * static_cast<float>(Gaussian()));
        if (Uniform() < limits_.slipShare) {
            direction = static_cast<int>(Next() % 3) - 1;
            hold = period;
        }
        if (pendingCount_ == kPending) {
            // Cannot happen at a sane rate; the oldest decision is the one to lose.
            std::move(pending_.begin() + 1, pending_.end(), pending_.begin());
            --pendingCount_;
        }
        const float due = clock_ + limits_.reactionSeconds;
        pending_[static_cast<std::size_t>(pendingCount_++)] = {due, due + hold, direction};
    }
    int done = 0;
    while (done < pendingCount_ && pending_[static_cast<std::size_t>(done)].due <= clock_) {
        acting_ = pending_[static_cast<std::size_t>(done)];
        ++done;
    }
    if (done > 0) {
        std::move(pending_.begin() + done, pending_.begin() + pendingCount_, pending_.begin());
        pendingCount_ -= done;
    }
    return clock_ < acting_.release ? acting_.direction : 0;
}

DodgePlanner::Cat HumanPlayer::Foresee(const DodgePlanner::Cat& cat, float dt) const {
    DodgePlanner::Cat ahead = cat;
    if (dt <= 0.0f) {
        return ahead;
    }
    Decision acting = acting_;
    int next = 0;
    for (float t = dt; t <= limits_.reactionSeconds; t += dt) {
        while (next < pendingCount_ && pending_[static_cast<std::size_t>(next)].due <= clock_ + t) {
            acting = pending_[static_cast<std::size_t>(next)];
            ++next;
        }
        const int direction = clock_ + t < acting.release ? acting.direction : 0;
        // The cat's own walking rules, as the planner plays them.
        DodgePlanner::Move(direction, ahead, dt, ahead.x, ahead.velocity);
    }
    return ahead;
}

void HumanPlayer::Aim(std::uintptr_t id, int side, float secondsToLine) {
    Aimed* free = nullptr;
    for (Aimed& a : aimed_) {
        if (a.id == id) {
            return;
        }
        if (a.id == 0 && free == nullptr) {
            free = &a;
        }
    }
    if (free == nullptr) {
        return;  // more notes on screen than a person follows
    }
    const float error = static_cast<float>(Gaussian()) * limits_.jitterSeconds;
    *free = {id, side, noteClock_ + secondsToLine + error, false};
}

int HumanPlayer::Press(float dt) {
    noteClock_ += std::max(0.0f, dt);
    int press = 0;
    for (Aimed& a : aimed_) {
        if (a.id == 0) {
            continue;
        }
        if (!a.pressed && a.at <= noteClock_ && press == 0) {
            a.pressed = true;
            press = a.side;
        }
        // A note long past its line is gone from the screen: its slot is free again (a pooled
        // note handed out again is a new note).
        if (noteClock_ - a.at > 1.0f) {
            a = Aimed{};
        }
    }
    return press;
}

void HumanPlayer::ForgetNotes() {
    aimed_.fill(Aimed{});
}
