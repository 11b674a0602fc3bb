#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "audio/SoundManager.h"
#include "notes/NoteChecker.h"
#include "notes/NoteObject.h"
#include "platform/core/SceneObject.h"
#include "support/GameFixture.h"

namespace {

const std::filesystem::path kBeatSounds(WR_SOUNDS_DIR);

struct Track {
    int rate = 0;
    std::vector<float> samples;
};

Track LoadTrack(const std::string& name) {
    Track track;
    SDL_AudioSpec format{};
    Uint8* data = nullptr;
    Uint32 bytes = 0;
    const std::string file = (kBeatSounds / (name + ".wav")).string();
    if (SDL_LoadWAV_RW(SDL_RWFromFile(file.c_str(), "rb"), 1, &format, &data, &bytes) == nullptr ||
        format.format != AUDIO_S16LSB || format.channels != 1) {
        return track;
    }
    track.rate = format.freq;
    std::vector<std::int16_t> raw(bytes / 2);
    std::memcpy(raw.data(), data, raw.size() * 2);
    SDL_FreeWAV(data);
    for (const std::int16_t s : raw) {
        track.samples.push_back(static_cast<float>(s) / 32768.0f);
    }
    return track;
}

// Beat onsets: the moment the sound gets suddenly louder, as the kick's click and body start.
// For every sample of the window, the energy of the next 2 ms against that of the 10 ms before;
// the onset is where that ratio peaks.
class OnsetFinder {
public:
    OnsetFinder(const std::vector<float>& mix, int rate) : rate_(rate), energy_(mix.size() + 1) {
        for (std::size_t i = 0; i < mix.size(); ++i) {
            energy_[i + 1] = energy_[i] + static_cast<double>(mix[i]) * mix[i];
        }
    }

    // Seconds from the start of the mix; NaN when the window holds nothing.
    double Near(double around, double window) const {
        const auto after = static_cast<std::size_t>(0.002 * rate_);
        const auto before = static_cast<std::size_t>(0.010 * rate_);
        const auto from = static_cast<std::size_t>(std::max(0.0, (around - window) * rate_));
        const auto to = static_cast<std::size_t>((around + window) * rate_);
        double best = 0.0;
        double at = std::nan("");
        for (std::size_t i = std::max(from, before); i < to && i + after < energy_.size(); ++i) {
            const double next = (energy_[i + after] - energy_[i]) / static_cast<double>(after);
            const double last = (energy_[i] - energy_[i - before]) / static_cast<double>(before);
            const double ratio = next / (last + 1e-9);
            if (next > 1e-6 && ratio > best) {
                best = ratio;
                at = static_cast<double>(i) / rate_;
            }
        }
        return at;
    }

private:
    int rate_;
    std::vector<double> energy_;
};

struct Figures {
    int beats = 0;
    double worst = 0.0;
    double sum = 0.0;
    void Add(double offset) {
        ++beats;
        worst = std::max(worst, std::fabs(offset));
        sum += offset;
    }
    double Mean() const { return beats > 0 ? sum / beats : 0.0; }
};

}  // namespace

// The detector alone, on the track as the synthesiser wrote it: its beats are every half second
// from the start, so this is how far the detector itself puts an onset from the beat.
TEST(InterludeBeat, TheTracksKickFallsOnEveryHalfSecond) {
    const Track track = LoadTrack(SoundManager::kInterludeTrack);
    ASSERT_GT(track.rate, 0) << "the synthesised interlude";
    EXPECT_NEAR(static_cast<double>(track.samples.size()) / track.rate,
                NoteChecker::kInterludeLoopSeconds, 1e-3)
        << "the loop's length the checker counts on";
    const OnsetFinder onsets(track.samples, track.rate);
    Figures figures;
    for (double beat = 0.5; beat + 0.5 < NoteChecker::kInterludeLoopSeconds; beat += 0.5) {
        const double onset = onsets.Near(beat, 0.06);
        ASSERT_FALSE(std::isnan(onset)) << beat;
        figures.Add(onset - beat);
    }
    std::printf(
        "[ figures  ] the track alone: %d beats, onsets %.2f ms from the beat at most, "
        "%.2f ms on average\n",
        figures.beats, 1000.0 * figures.worst, 1000.0 * figures.Mean());
    EXPECT_LE(figures.worst, 0.002);
}

// The real scene in note mode, its music command log rendered against the track's samples on
// the virtual clock, and the beats found in those samples compared with the moments the notes
// cross their judging lines (measured from their positions, frame by frame). A pause half way
// lets the notes stand while the music would run on.
TEST(InterludeBeat, EveryNoteCrossesItsLineOnABeatOfTheRenderedMusic) {
    const Track track = LoadTrack(SoundManager::kInterludeTrack);
    ASSERT_GT(track.rate, 0);
    wr::MemoryPreferenceStore prefs;
    wr::GameFixture f(wr::GameFixture::TutorialDone(prefs));
    f.backend().keepAudioLog = true;
    f.Step();
    f.StartStage();
    f.Step(37);  // an arbitrary moment of the stage
    NoteChecker& checker = *f.game().noteChecker.Get();
    const float lineY = f.engine().GetScene().FindByName("LeftTarget", true)->Position().y;
    const std::uint32_t musicSource = SoundManager::Instance()->bgmSource->SourceId();

    f.game().SetNoteMode();
    checker.AllClearNoteObject();
    checker.SetNoteGameMode(16);
    const std::vector<NoteObject*> notes = checker.CurrentActivatedNotes();
    std::map<const NoteObject*, std::pair<double, float>> last;  // real time, y
    std::vector<double> crossings;                               // real time
    std::map<std::int64_t, double> frameTime;                    // frame -> real time
    for (int frame = 0; frame < 60 * 14 && f.Mode() == GameManager::InGameMode::NOTE_GAME;
         ++frame) {
        // A pause of 0.75 s in the middle, as the pause button makes it.
        if (frame == 300 || frame == 345) {
            f.ui().PauseGame();
        }
        f.Step();
        const wr::Time& time = f.engine().GetTime();
        frameTime[time.frameCount] = time.unscaledTime;
        for (const NoteObject* note : notes) {
            if (!note->Owner().ActiveInHierarchy()) {
                continue;
            }
            const float y = note->Owner().Position().y;
            const auto seen = last.find(note);
            if (seen != last.end() && seen->second.second > lineY && y <= lineY) {
                // The notes fall straight at a steady speed: the crossing lies on the line
                // between the two frames' positions.
                const double share = (seen->second.second - lineY) / (seen->second.second - y);
                crossings.push_back(seen->second.first +
                                    share * (time.unscaledTime - seen->second.first));
            }
            last[note] = {time.unscaledTime, y};
        }
    }
    ASSERT_EQ(crossings.size(), notes.size()) << "every note crossed its line once";

    // The music source's commands, played on the virtual clock of the frame that issued them.
    struct Start {
        double at;
        double position;
        bool interlude;
    };
    std::vector<Start> starts;
    for (const auto& record : f.backend().AudioLog()) {
        if (record.source != musicSource) {
            continue;
        }
        const auto frame = frameTime.find(record.frame);
        if (frame == frameTime.end()) {
            continue;  // the stage's music, before note mode
        }
        if (record.type == wr::AudioCommand::Type::Play) {
            starts.push_back(
                {frame->second, record.position, record.clip == SoundManager::kInterludeTrack});
        } else if (record.type == wr::AudioCommand::Type::Stop) {
            starts.push_back({frame->second, 0.0, false});
        }
    }
    ASSERT_GE(starts.size(), 2u);
    EXPECT_TRUE(starts.front().interlude) << "note mode starts its own track";
    EXPECT_FALSE(starts.back().interlude) << "the stage's music comes back after";
    const int resyncs = static_cast<int>(
        std::count_if(starts.begin(), starts.end(), [](const Start& s) { return s.interlude; }));
    EXPECT_EQ(resyncs, 2) << "started once, and once more after the pause";

    // Render the interlude's stretches of the music timeline.
    const double from = starts.front().at;
    const double to = crossings.back() + 0.5;
    std::vector<float> mix(static_cast<std::size_t>((to - from) * track.rate), 0.0f);
    for (std::size_t i = 0; i < mix.size(); ++i) {
        const double at = from + static_cast<double>(i) / track.rate;
        const Start* playing = nullptr;
        for (const Start& s : starts) {
            if (s.at <= at + 1e-9) {
                playing = &s;
            }
        }
        if (playing == nullptr || !playing->interlude) {
            continue;
        }
        const auto n = static_cast<std::int64_t>(
            std::llround((playing->position + (at - playing->at)) * track.rate));
        const auto length = static_cast<std::int64_t>(track.samples.size());
        mix[i] = track.samples[static_cast<std::size_t>(((n % length) + length) % length)];
    }
    const OnsetFinder onsets(mix, track.rate);
    Figures figures;
    for (const double crossing : crossings) {
        const double onset = onsets.Near(crossing - from, 0.06);
        ASSERT_FALSE(std::isnan(onset)) << "a beat near the crossing at " << crossing;
        figures.Add(onset - (crossing - from));
    }
    std::printf(
        "[ figures  ] note mode: %d crossings, the nearest beat %.2f ms away at most, "
        "%.2f ms on average (beat minus crossing)\n",
        figures.beats, 1000.0 * figures.worst, 1000.0 * figures.Mean());
    EXPECT_LE(figures.worst, 0.005);
}
