/*
 * Measures how late or early the player taps against a steady beat and stores the median in
 * milliseconds under the latency key of NoteChecker. The first update after enabling starts the
 * music and marks beat zero; later updates turn presses into real times for Tap, which keeps the
 * recent offsets and refreshes the shown result. Disabling ends the music.
 */
#include "ui/LatencyCalibration.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "audio/SoundManager.h"
#include "data/LocalizationDataManager.h"
#include "notes/NoteChecker.h"
#include "platform/core/Engine.h"
#include "platform/input/InputState.h"
#include "platform/input/KeyCode.h"
#include "platform/storage/PreferenceStore.h"
#include "platform/text/TextLabel.h"

namespace {
constexpr int32_t kTapAlongText = 10041;
constexpr int32_t kOffsetText = 10042;
constexpr int32_t kMusicOffText = 10043;
}  // namespace

void LatencyCalibration::OnEnable() {
    started = false;
    taps = 0;
    // The stored value, or 0 if there is none, is shown until enough new taps replace it.
    medianMs = GetEngine().Prefs().GetInt(NoteChecker::kLatencyKey, 0);
    // The texts are read once the panel plays: the interface is built showing, before the
    // tables have loaded.
}

void LatencyCalibration::OnDisable() {
    // The panel can be closed before its first update, when there is no interlude to end.
    if (started) {
        started = false;
        SoundManager::Instance()->EndInterlude();
    }
}

void LatencyCalibration::OnUpdate() {
    const wr::Time& time = GetTime();
    if (!started) {
        // Started from a frame hook: the frame's real time is the one the command plays at,
        // as in note mode. The panel may be open over a paused game, so it counts real time.
        SoundManager* sound = SoundManager::Instance();
        sound->PlayInterlude(0.0f);
        started = true;
        beatZero = time.unscaledTime;
        ShowResult();
        return;
    }
    const wr::InputState& devices = GetEngine().Input();
    for (const wr::KeyCode key :
         {wr::KeyCode::LeftArrow, wr::KeyCode::RightArrow, wr::KeyCode::Space}) {
        if (devices.GetKeyDown(key)) {
            // The press's age is taken off, so that the wait between the press and this frame
            // isn't measured as the player's lag.
            Tap(time.unscaledTime - devices.PressAge(devices.KeyDownTime(key)));
        }
    }
    for (const char* button : {"Left Bumper", "Right Bumper"}) {
        if (devices.GetButtonDown(button)) {
            Tap(time.unscaledTime - devices.PressAge(devices.ButtonDownTime(button)));
        }
    }
    for (const wr::PointerEvent& event : devices.PointerEvents()) {
        if (event.kind == wr::PointerEvent::Kind::Down) {
            Tap(time.unscaledTime);
        }
    }
}

void LatencyCalibration::Tap(double realTime) {
    const double sinceStart = realTime - beatZero;
    const double beat = NoteChecker::kNoteSpacingSeconds;
    // With a beat of 0.5 s, a tap at 1.53 s belongs to the beat at 1.5 s and is 0.03 s late; an
    // early tap gives a negative offset. A tap in the first half beat rounds to 0 and is dropped
    // below.
    const double nearest = std::round(sinceStart / beat) * beat;
    const double offset = sinceStart - nearest;
    // The first beat is only heard once it has played; a tap far from every beat is none.
    if (nearest < beat || std::fabs(offset) > kFarestTap) {
        return;
    }
    // A ring: once kTapsKept offsets are in, each new one replaces the oldest.
    offsets[static_cast<std::size_t>(taps % kTapsKept)] = offset;
    ++taps;
    if (taps >= kTapsNeeded) {
        const int kept = std::min(taps, kTapsKept);
        // Sorted in a copy, because sorting the ring itself would lose the order of arrival. An
        // even count takes the mean of the middle two: 0.02, 0.03, 0.04 and 0.07 give 0.035,
        // stored as 35 ms.
        std::array<double, kTapsKept> sorted = offsets;
        std::sort(sorted.begin(), sorted.begin() + kept);
        const double median = kept % 2 == 1
                                  ? sorted[static_cast<std::size_t>(kept / 2)]
                                  : 0.5 * (sorted[static_cast<std::size_t>(kept / 2 - 1)] +
                                           sorted[static_cast<std::size_t>(kept / 2)]);
        medianMs = static_cast<int32_t>(std::lround(median * 1000.0));
        // Saved on each counted tap from kTapsNeeded on, so the panel can be closed at any moment
        // without a confirming step.
        GetEngine().Prefs().SetInt(NoteChecker::kLatencyKey, medianMs);
    }
    ShowResult();
}

void LatencyCalibration::ShowResult() {
    if (resultText == nullptr) {
        return;
    }
    LocalizationDataManager* texts = LocalizationDataManager::Instance();
    char buffer[256];
    // With no interlude playing there is no beat to tap to, so the music-off text takes the place
    // of the count.
    if (started && !SoundManager::Instance()->InterludePlaying()) {
        resultText->SetText(texts->GetLocalizationData(kMusicOffText));
        return;
    }
    const std::string tapAlong = texts->GetLocalizationData(kTapAlongText);
    const std::string offset = texts->GetLocalizationData(kOffsetText);
    // The count stops at kTapsNeeded though later taps still refine the median. The offset carries
    // its sign, as in +35, and a line too long for the buffer is cut.
    std::snprintf(buffer, sizeof buffer, "%s  %d/%d\n%s %+d ms", tapAlong.c_str(),
                  std::min(taps, kTapsNeeded), kTapsNeeded, offset.c_str(), medianMs);
    text.assign(buffer);
    resultText->SetText(text);
}
