// Writes the game's music loops and sound effects as WAV files named as the game looks them up.
// Usage: wr_synth OUTPUT_FOLDER

#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "EffectSynth.h"
#include "InterludeSong.h"
#include "SongBook.h"
#include "SongRenderer.h"
#include "WavWriter.h"

// Builds a list of names and render functions first, then renders and writes them one at a time,
// so only one finished sound is held in memory. The exit code is 2 for wrong usage and 1 if the
// folder or any sound failed.
int main(int argc, char** argv) {
    constexpr int kSampleRate = 22050;
    if (argc != 2) {
        std::fprintf(stderr, "usage: wr_synth OUTPUT_FOLDER\n");
        return 2;
    }
    const std::filesystem::path folder(argv[1]);
    std::error_code ec;
    // A folder that already exists is not an error, so the tool can be run again over its own
    // output.
    std::filesystem::create_directories(folder, ec);
    if (ec) {
        std::fprintf(stderr, "wr_synth: cannot create %s: %s\n", folder.string().c_str(),
                     ec.message().c_str());
        return 1;
    }

    std::vector<std::pair<std::string, std::function<SampleBuffer()>>> sounds;
    for (const Song& song : SongBook::All()) {
        // The song is captured by value because the list from All is gone once this loop ends,
        // while the rendering happens later. kSampleRate needs no capture as long as it stays
        // constexpr.
        sounds.emplace_back(song.name, [song] { return SongRenderer::Render(song, kSampleRate); });
    }
    sounds.emplace_back(InterludeSong::kName,
                        [] { return SongRenderer::Render(InterludeSong::Make(), kSampleRate); });
    sounds.emplace_back("Pop sounds 14", [] { return EffectSynth::LandingPop(kSampleRate); });
    sounds.emplace_back("Pop sounds 16", [] { return EffectSynth::MissPop(kSampleRate); });
    sounds.emplace_back("Pop sounds 20", [] { return EffectSynth::HitPop(kSampleRate); });
    sounds.emplace_back("Cat meow 1", [] { return EffectSynth::Meow(kSampleRate); });
    sounds.emplace_back("Note item catch", [] { return EffectSynth::Catch(kSampleRate); });
    sounds.emplace_back("Button click", [] { return EffectSynth::Click(kSampleRate); });
    sounds.emplace_back("Revive", [] { return EffectSynth::Revive(kSampleRate); });
    sounds.emplace_back("Stage clear", [] { return EffectSynth::StageClear(kSampleRate); });
    sounds.emplace_back("New best", [] { return EffectSynth::NewBest(kSampleRate); });
    sounds.emplace_back("Countdown tick", [] { return EffectSynth::Tick(kSampleRate); });

    int failures = 0;
    for (const auto& [name, render] : sounds) {
        const std::filesystem::path path = folder / (name + ".wav");
        std::string error;
        // Render throws on bad song data; catching it here lets the remaining sounds still be
        // written, with the failure counted for the exit code.
        try {
            const SampleBuffer samples = render();
            if (!WavWriter::Write(path, samples, kSampleRate, error)) {
                std::fprintf(stderr, "wr_synth: %s: %s\n", path.string().c_str(), error.c_str());
                ++failures;
            }
        } catch (const std::exception& e) {
            std::fprintf(stderr, "wr_synth: %s: %s\n", name.c_str(), e.what());
            ++failures;
        }
    }
    return failures == 0 ? 0 : 1;
}
