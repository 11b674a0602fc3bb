// Plays the game for a while with the autoplay bot and its sound through SDL_mixer, in real
// time, so SDL's disk audio driver records what a player would hear; then reads the recording
// back and prints its peak and how many samples reached full scale.
//
//   SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=session.raw wr_sound_session SECONDS SOUNDS_DIR
//
// The recording is 16-bit signed stereo at 44100 Hz, the mixer's own format.
#include <SDL.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "bot/AutoplayBot.h"
#include "platform/core/Engine.h"
#include "platform/headless/HeadlessBackend.h"
#include "platform/sdl/SdlAudio.h"
#include "platform/storage/FolderResourceStore.h"
#include "platform/storage/MemoryPreferenceStore.h"
#include "scene/SceneBuilder.h"

namespace {

// The headless backend for input and time, with the frame's audio commands played for real.
class SoundingBackend : public wr::HeadlessBackend {
public:
    explicit SoundingBackend(wr::SdlAudio& audio) : audio_(audio) {}
    void PlayAudio(wr::Engine& engine, const wr::AudioCommandQueue& commands) override {
        wr::HeadlessBackend::PlayAudio(engine, commands);
        audio_.Play(commands);
    }

private:
    wr::SdlAudio& audio_;
};

int Measure(const char* file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "wr_sound_session: no recording at %s\n", file);
        return 1;
    }
    std::vector<char> buffer(1 << 16);
    long long samples = 0;
    long long fullScale = 0;
    int peak = 0;
    double sumSquares = 0.0;
    while (in) {
        in.read(buffer.data(), static_cast<std::streamsize>(buffer.size()));
        const std::streamsize got = in.gcount();
        for (std::streamsize i = 0; i + 1 < got; i += 2) {
            const auto s = static_cast<std::int16_t>(
                static_cast<std::uint16_t>(static_cast<unsigned char>(buffer[i])) |
                static_cast<std::uint16_t>(static_cast<unsigned char>(buffer[i + 1]) << 8));
            const int a = s < 0 ? -static_cast<int>(s) : s;
            peak = a > peak ? a : peak;
            if (s == 32767 || s == -32768) {
                ++fullScale;
            }
            sumSquares += static_cast<double>(s) * s;
            ++samples;
        }
    }
    const double rms = samples > 0 ? std::sqrt(sumSquares / static_cast<double>(samples)) : 0.0;
    std::printf(
        "{\"seconds\":%.1f,\"samples\":%lld,\"peak\":%d,\"peakDbfs\":%.2f,"
        "\"fullScaleSamples\":%lld,\"rmsDbfs\":%.2f}\n",
        static_cast<double>(samples) / (2.0 * 44100.0), samples, peak,
        20.0 * std::log10((peak > 0 ? peak : 1) / 32768.0), fullScale,
        20.0 * std::log10((rms > 0.0 ? rms : 1.0) / 32768.0));
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: wr_sound_session SECONDS SOUNDS_DIR  (or --measure FILE)\n");
        return 2;
    }
    if (std::string(argv[1]) == "--measure") {
        return Measure(argv[2]);
    }
    const double seconds = std::atof(argv[1]);
    const char* recording = std::getenv("SDL_DISKAUDIOFILE");
    {
        wr::SdlAudio audio({std::filesystem::path(argv[2])});
        if (!audio.Open()) {
            std::fprintf(stderr, "wr_sound_session: no audio output\n");
            return 1;
        }
        SoundingBackend backend(audio);
        wr::MemoryPreferenceStore prefs;
        wr::FolderResourceStore resources(std::filesystem::path(WR_SOURCE_ASSETS_DIR) /
                                          "Resources");
        wr::Engine engine(backend, {&prefs, &resources, nullptr, 1});
        SceneBuilder::Build(engine, {});
        AutoplayBot bot(engine, backend);
        const auto start = std::chrono::steady_clock::now();
        const double dt = 1.0 / 60.0;
        const auto frames = static_cast<long long>(seconds * 60.0);
        for (long long f = 0; f < frames && !engine.QuitRequested(); ++f) {
            bot.Act();
            engine.RunFrame(dt);
            // Real time, so the sounds land where the game plays them.
            std::this_thread::sleep_until(start + std::chrono::microseconds(static_cast<long long>(
                                                      static_cast<double>(f + 1) * dt * 1e6)));
        }
        engine.Quit();
    }
    SDL_Quit();
    return recording != nullptr ? Measure(recording) : 0;
}
