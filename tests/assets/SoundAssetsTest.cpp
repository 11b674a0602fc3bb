/*
 * Checks the game's sound files by what they contain: format, length, level, the seam of a loop,
 * quiet ends, and whether the synthesiser writes the same bytes again. The format, music and
 * effects tests start a game fixture to learn which names are played; the feedback test lists its
 * names itself. Each name is turned into a path in the sounds folder and decoded through SDL into
 * 16-bit samples, which the measurements then walk. A failed load comes back as a value with its
 * error text, so tests assert that it loaded before they measure.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "audio/SoundManager.h"
#include "support/GameFixture.h"
#include "support/ScratchFolder.h"

namespace {

const std::filesystem::path kSounds(WR_SOUNDS_DIR);

struct Wav {
    bool loaded = false;
    std::string error;
    int rate = 0;
    SDL_AudioFormat format = 0;
    int channels = 0;
    std::vector<std::int16_t> samples;

    // Samples are counted, not frames, so this is a length in time only for mono: 44100 samples at
    // 22050 give 2.0. A rate of zero, as after a failed load, gives 0.
    double Seconds() const { return rate > 0 ? static_cast<double>(samples.size()) / rate : 0.0; }
    // Each sample is an int before its sign is dropped, so -32768 gives 32768, which 16 bits could
    // not hold.
    int Peak() const {
        int peak = 0;
        for (std::int16_t s : samples) {
            peak = std::max(peak, std::abs(static_cast<int>(s)));
        }
        return peak;
    }
    // Squares are summed as doubles, which a long file cannot overflow, and no samples gives 0
    // instead of a division by zero.
    double Rms() const {
        double sum = 0.0;
        for (std::int16_t s : samples) {
            sum += static_cast<double>(s) * s;
        }
        return samples.empty() ? 0.0 : std::sqrt(sum / static_cast<double>(samples.size()));
    }
};

// Read through SDL, the library the game plays them with.
Wav Load(const std::filesystem::path& file) {
    Wav wav;
    SDL_AudioSpec format{};
    Uint8* data = nullptr;
    Uint32 bytes = 0;
    // The argument 1 has SDL close the stream itself, whether or not the load succeeds.
    if (SDL_LoadWAV_RW(SDL_RWFromFile(file.string().c_str(), "rb"), 1, &format, &data, &bytes) ==
        nullptr) {
        wav.error = SDL_GetError();
        return wav;
    }
    wav.loaded = true;
    wav.rate = format.freq;
    wav.format = format.format;
    wav.channels = format.channels;
    // Two bytes make one sample, whatever format the file states; the format is kept in the result
    // so that a test can check it.
    wav.samples.resize(bytes / 2);
    std::memcpy(wav.samples.data(), data, wav.samples.size() * 2);
    // SDL owns this buffer, so it is freed only after the samples have been copied out.
    SDL_FreeWAV(data);
    return wav;
}

// The names the game's sound manager plays: its clips and its music list.
struct GameSounds {
    std::set<std::string> all;
    std::set<std::string> music;
};

// The fixture has to exist before the manager is fetched, as the pointer is used unchecked. The
// names are copied into sets, so the result outlives the fixture and a name found in two lists
// counts once.
GameSounds SoundsTheGamePlays() {
    wr::GameFixture game;
    GameSounds sounds;
    const SoundManager& manager = *SoundManager::Instance();
    sounds.all.insert(manager.audioClips.begin(), manager.audioClips.end());
    sounds.music.insert(manager.Bgms().begin(), manager.Bgms().end());
    // Bgms() holds the four tracks of the random draw and not the interlude, which is added here
    // as the fifth.
    sounds.music.insert(SoundManager::kInterludeTrack);
    sounds.all.insert(sounds.music.begin(), sounds.music.end());
    return sounds;
}

std::filesystem::path FileOf(const std::string& name) {
    return kSounds / (name + ".wav");
}

}  // namespace

TEST(SoundAssets, EverySoundTheGamePlaysIsA16BitMonoWav) {
    const GameSounds sounds = SoundsTheGamePlays();
    // The counts keep the loop below from passing on an empty or shortened list: 5 of music, 4 of
    // play and 6 of feedback make 15.
    ASSERT_EQ(sounds.music.size(), 5u) << "four stage and menu loops and the interlude";
    ASSERT_EQ(sounds.all.size(), 15u) << "the play's four effects and six of feedback";
    for (const std::string& name : sounds.all) {
        SCOPED_TRACE(name);
        const Wav wav = Load(FileOf(name));
        ASSERT_TRUE(wav.loaded) << wav.error;
        EXPECT_TRUE(wav.rate == 22050 || wav.rate == 44100) << wav.rate;
        EXPECT_EQ(wav.format, AUDIO_S16LSB);
        EXPECT_EQ(wav.channels, 1);
    }
}

TEST(SoundAssets, MusicLoopsAreLongAudibleUnclippedAndSeamless) {
    const GameSounds sounds = SoundsTheGamePlays();
    std::set<std::size_t> lengths;
    for (const std::string& name : sounds.music) {
        SCOPED_TRACE(name);
        const Wav wav = Load(FileOf(name));
        ASSERT_TRUE(wav.loaded) << wav.error;
        EXPECT_GE(wav.Seconds(), 20.0);
        EXPECT_LE(wav.Seconds(), 40.0);
        EXPECT_LT(wav.Peak(), 32767) << "clipped";
        // Music is not a held tone: in every two seconds notes start and fade, so the level
        // of 50 ms slices moves.
        const std::size_t slice = static_cast<std::size_t>(wav.rate) / 20;
        // At 22050 a slice is 1102 samples and a span 44080, just under two seconds. A remainder
        // shorter than a span is not looked at.
        const std::size_t span = 40 * slice;
        for (std::size_t start = 0; start + span <= wav.samples.size(); start += span) {
            int low = 32767;
            int high = 0;
            for (std::size_t i = start; i < start + span; i += slice) {
                double sum = 0.0;
                for (std::size_t k = i; k < i + slice; ++k) {
                    sum += std::abs(static_cast<double>(wav.samples[k]));
                }
                const int level = static_cast<int>(sum / static_cast<double>(slice));
                low = std::min(low, level);
                high = std::max(high, level);
            }
            // The fixed 100 matters in quiet passages: with low at 0 the loudest slice must still
            // exceed 100, and with low at 1000 it must exceed 1350. Twenty slices make a second,
            // so the division turns a sample index into seconds.
            EXPECT_GT(high, low * 5 / 4 + 100) << "flat level from second " << start / (20 * slice);
        }
        // No silence at either end, which would stall the beat each time the loop comes round.
        const std::size_t quarter = static_cast<std::size_t>(wav.rate) / 4;
        auto rms = [&](std::size_t from) {
            double sum = 0.0;
            for (std::size_t i = from; i < from + quarter; ++i) {
                sum += static_cast<double>(wav.samples[i]) * wav.samples[i];
            }
            return std::sqrt(sum / static_cast<double>(quarter));
        };
        // Both ends are measured against the track's own level, not a fixed one, so a quiet track
        // is not failed for being quiet.
        EXPECT_GT(rms(0), 0.25 * wav.Rms());
        EXPECT_GT(rms(wav.samples.size() - quarter), 0.25 * wav.Rms());
        // The step from the last sample back to the first is no bigger than the steps inside.
        std::vector<int> steps;
        for (std::size_t i = 1; i < wav.samples.size(); ++i) {
            steps.push_back(std::abs(wav.samples[i] - wav.samples[i - 1]));
        }
        std::sort(steps.begin(), steps.end());
        // The step that 99.9 percent of the others do not exceed. Taking the very largest would
        // let one sharp jump inside the track excuse a click at the seam.
        const int typicalLarge = steps[steps.size() * 999 / 1000];
        const int seam = std::abs(wav.samples.front() - wav.samples.back());
        EXPECT_LE(seam, typicalLarge) << "a click where the loop starts again";
        lengths.insert(wav.samples.size());
    }
    // Lengths are compared in samples, so at least three different ones are needed among the five
    // tracks.
    EXPECT_GE(lengths.size(), 3u) << "the loops should not all be one tune at one tempo";
}

TEST(SoundAssets, EffectsAreShortAudibleAndStartAndEndQuietly) {
    const GameSounds sounds = SoundsTheGamePlays();
    for (const std::string& name : sounds.all) {
        // Whatever is played but is not music counts as an effect, so a new clip is held to these
        // limits without being listed here.
        if (sounds.music.count(name)) {
            continue;
        }
        SCOPED_TRACE(name);
        const Wav wav = Load(FileOf(name));
        ASSERT_TRUE(wav.loaded) << wav.error;
        EXPECT_GE(wav.Seconds(), 0.05);
        EXPECT_LE(wav.Seconds(), 1.5);
        EXPECT_LT(wav.Peak(), 32767) << "clipped";
        EXPECT_GT(wav.Rms(), 0.05 * 32767);
        // 500 is about 1.5 percent of full scale; a wave that starts or stops far from zero is
        // heard as a click.
        EXPECT_LT(std::abs(wav.samples.front()), 500);
        EXPECT_LT(std::abs(wav.samples.back()), 500);
        // Rung out before the file ends, not cut short by its closing ramp: the last 20 ms
        // stay well under the peak.
        const std::size_t tail = static_cast<std::size_t>(wav.rate) / 50;
        int tailPeak = 0;
        for (std::size_t i = wav.samples.size() - tail; i < wav.samples.size(); ++i) {
            tailPeak = std::max(tailPeak, std::abs(static_cast<int>(wav.samples[i])));
        }
        // With a peak of 20000 the last 441 samples, at a rate of 22050, must stay below 4000.
        EXPECT_LT(tailPeak, wav.Peak() / 5) << "still sounding at the end";
    }
}

// The feedback sounds overlap the rest, so they stay short; the two that come in quick runs
// (presses in a menu, the countdown's steps) are over well before the next can come.
TEST(SoundAssets, FeedbackSoundsAreBriefAndTheRepeatedOnesBriefest) {
    // Longest length allowed for each clip, in seconds. The names are constants of the class, so
    // no game has to be started.
    const std::pair<const char*, double> longest[] = {
        {SoundManager::kCatchClip, 0.5},   {SoundManager::kClickClip, 0.1},
        {SoundManager::kReviveClip, 0.8},  {SoundManager::kStageClearClip, 1.0},
        {SoundManager::kNewBestClip, 1.0}, {SoundManager::kTickClip, 0.15},
    };
    for (const auto& [name, seconds] : longest) {
        SCOPED_TRACE(name);
        const Wav wav = Load(FileOf(name));
        ASSERT_TRUE(wav.loaded) << wav.error;
        EXPECT_LE(wav.Seconds(), seconds);
    }
}

TEST(SoundAssets, TheSynthesiserWritesTheSameBytesEveryRun) {
    wr::ScratchFolder folder;
    // The quotes keep a path with spaces in it a single argument for the shell.
    const std::string command =
        std::string("'") + WR_SYNTH_BINARY + "' '" + folder.Path().string() + "'";
    ASSERT_EQ(std::system(command.c_str()), 0);
    std::size_t compared = 0;
    // The walk goes over the sounds folder, so whatever lies in it must also be written by the
    // synthesiser.
    for (const auto& entry : std::filesystem::directory_iterator(kSounds)) {
        SCOPED_TRACE(entry.path().filename().string());
        const auto again = folder / entry.path().filename().string();
        ASSERT_TRUE(std::filesystem::exists(again));
        EXPECT_TRUE(wr::ScratchFolder::ReadFile(entry.path()) ==
                    wr::ScratchFolder::ReadFile(again));
        ++compared;
    }
    // Without this count an empty folder would pass.
    EXPECT_EQ(compared, 15u);
}
