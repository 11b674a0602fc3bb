#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/audio/AudioCommandQueue.h"
#include "platform/audio/MixLimiter.h"

typedef struct _Mix_Music Mix_Music;
struct Mix_Chunk;

namespace wr {

// Plays the engine's audio commands through SDL_mixer. A source that starts a looping clip is
// the music (one stream, looping); every other source gets a channel of its own, so a new
// effect on the effects source cuts the one before, as the game wants. Clips are WAV or OGG
// files named after the clip, found in the sound folders in order. The sources are mixed with
// headroom and the sum goes through a limiter, so the output never clips.
class SdlAudio {
public:
    explicit SdlAudio(std::vector<std::filesystem::path> soundFolders);
    ~SdlAudio();
    SdlAudio(const SdlAudio&) = delete;
    SdlAudio& operator=(const SdlAudio&) = delete;

    bool Open() const { return open_; }
    // Carries out the frame's commands in order.
    void Play(const AudioCommandQueue& commands);
    // Holds every sound at once (focus lost) or lets it go on. The hold is this class's own
    // state: every channel and the music started while it lasts begin held.
    void SetPaused(bool paused);
    bool Held() const { return held_; }

private:
    struct SourceState {
        int channel = -1;
        float volume = 1.0f;
        bool muted = false;
    };
    SourceState& Source(std::uint32_t id);
    std::filesystem::path FindClip(std::string_view clip) const;
    Mix_Chunk* Chunk(std::string_view clip);
    Mix_Music* Music(std::string_view clip);
    void Start(int channel, Mix_Chunk* chunk, int volume);
    void StartMusic(Mix_Music* music, int volume, double position);
    static void HoldChannels(int channel);
    void ApplyVolume(std::uint32_t id, const SourceState& state);
    void Execute(const AudioCommand& command);
    static void LimitMix(void* self, std::uint8_t* stream, int length);

    std::vector<std::filesystem::path> folders_;
    bool open_ = false;
    bool held_ = false;
    std::unordered_map<std::uint32_t, SourceState> sources_;
    std::unordered_map<std::string, Mix_Chunk*> chunks_;
    std::unordered_map<std::string, Mix_Music*> music_;
    std::uint32_t musicSource_ = 0;
    bool hasMusicSource_ = false;
    int nextChannel_ = 0;
    MixLimiter limiter_;
    int outputChannels_ = 2;
};

}  // namespace wr
