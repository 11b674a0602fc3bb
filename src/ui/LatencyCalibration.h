#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "platform/core/Component.h"

namespace wr {
class TextLabel;
}  // namespace wr

// The timing calibration on its panel: plays the note-mode interlude from its start as a click
// track (a kick on every half second), takes the player's taps on the note keys, the pad's
// shoulder buttons or the screen with their device time, and stores the median distance of
// the last taps from their beats as the latency the note judging takes off every press
// (NoteChecker::kLatencyKey). The keys that work the menus (Space, Return, A, B) are left to
// them.
class LatencyCalibration : public wr::Component {
public:
    static constexpr Hooks PerFrameHooks() { return {.update = true}; }

    static constexpr int kTapsNeeded = 8;
    static constexpr int kTapsKept = 16;
    // A tap further than this from every beat is no tap along the beat.
    static constexpr double kFarestTap = 0.2;

    // Scene-set: where the count of taps and the result show.
    wr::TextLabel* resultText = nullptr;

    int Taps() const { return taps; }
    // The median of the kept taps, in milliseconds; 0 before kTapsNeeded taps.
    int32_t MedianMs() const { return medianMs; }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnUpdate() override;

private:
    void Tap(double realTime);
    void ShowResult();

    bool started = false;
    double beatZero = 0.0;  // the real time of the track's start
    std::array<double, kTapsKept> offsets{};
    int taps = 0;
    int32_t medianMs = 0;
    std::string text;
};
