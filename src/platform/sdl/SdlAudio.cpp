#include "platform/sdl/SdlAudio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>

#include "platform/core/Log.h"

namespace wr {

namespace {

// Room for every source the game makes (the music, the shared effects and the feedback sounds
// on their own) with some to spare.
constexpr int kChannels = 16;

// Every source plays at a quarter of its level, so the mixer's sum never clips; the limiter
// after it brings the sum back up under its ceiling.
int MixVolume(float volume, bool muted) {
    if (muted) {
        return 0;
    }
    return static_cast<int>(
        std::clamp(volume, 0.0f, 1.0f) * MixLimiter::kHeadroom * MIX_MAX_VOLUME + 0.5f);
}

}  // namespace

SdlAudio::SdlAudio(std::vector<std::filesystem::path> soundFolders)
    : folders_(std::move(soundFolders)) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::Warning(std::string("No audio device: the game plays silent (") + SDL_GetError() +
                     ")");
        return;
    }
    Mix_Init(MIX_INIT_OGG);
    if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
        Log::Warning(std::string("No audio output: the game plays silent (") + Mix_GetError() +
                     ")");
        return;
    }
    Mix_AllocateChannels(kChannels);
    int frequency = 0;
    Uint16 format = 0;
    int channels = 0;
    if (Mix_QuerySpec(&frequency, &format, &channels) != 0 && format == AUDIO_S16SYS) {
        limiter_.sampleRate = frequency;
        outputChannels_ = channels;
        Mix_SetPostMix(&SdlAudio::LimitMix, this);
    }
    open_ = true;
}

// On the audio thread: the limiter's state is touched nowhere else.
void SdlAudio::LimitMix(void* self, std::uint8_t* stream, int length) {
    auto* audio = static_cast<SdlAudio*>(self);
    audio->limiter_.Process(reinterpret_cast<std::int16_t*>(stream),
                            static_cast<std::size_t>(length) / sizeof(std::int16_t),
                            audio->outputChannels_);
}

SdlAudio::~SdlAudio() {
    if (open_) {
        Mix_SetPostMix(nullptr, nullptr);
        Mix_HaltChannel(-1);
        Mix_HaltMusic();
    }
    for (auto& [name, chunk] : chunks_) {
        if (chunk != nullptr) {
            Mix_FreeChunk(chunk);
        }
    }
    for (auto& [name, music] : music_) {
        if (music != nullptr) {
            Mix_FreeMusic(music);
        }
    }
    if (open_) {
        Mix_CloseAudio();
    }
    Mix_Quit();
}

SdlAudio::SourceState& SdlAudio::Source(std::uint32_t id) {
    auto [it, inserted] = sources_.try_emplace(id);
    if (inserted) {
        it->second.channel = nextChannel_ < kChannels ? nextChannel_++ : kChannels - 1;
    }
    return it->second;
}

std::filesystem::path SdlAudio::FindClip(std::string_view clip) const {
    std::error_code error;
    for (const auto& folder : folders_) {
        for (const char* extension : {".wav", ".ogg"}) {
            std::filesystem::path path = folder / (std::string(clip) + extension);
            if (std::filesystem::is_regular_file(path, error)) {
                return path;
            }
        }
    }
    return {};
}

Mix_Chunk* SdlAudio::Chunk(std::string_view clip) {
    auto it = chunks_.find(std::string(clip));
    if (it != chunks_.end()) {
        return it->second;
    }
    Mix_Chunk* chunk = nullptr;
    const std::filesystem::path path = FindClip(clip);
    if (path.empty()) {
        Log::Warning("Sound " + std::string(clip) + " has no file");
    } else {
        chunk = Mix_LoadWAV(path.string().c_str());
        if (chunk == nullptr) {
            Log::Error("Sound " + path.string() + " could not be read: " + Mix_GetError());
        }
    }
    chunks_.emplace(std::string(clip), chunk);
    return chunk;
}

Mix_Music* SdlAudio::Music(std::string_view clip) {
    auto it = music_.find(std::string(clip));
    if (it != music_.end()) {
        return it->second;
    }
    Mix_Music* music = nullptr;
    const std::filesystem::path path = FindClip(clip);
    if (path.empty()) {
        Log::Warning("Music " + std::string(clip) + " has no file");
    } else {
        music = Mix_LoadMUS(path.string().c_str());
        if (music == nullptr) {
            Log::Error("Music " + path.string() + " could not be read: " + Mix_GetError());
        }
    }
    music_.emplace(std::string(clip), music);
    return music;
}

void SdlAudio::ApplyVolume(std::uint32_t id, const SourceState& state) {
    const int volume = MixVolume(state.volume, state.muted);
    if (hasMusicSource_ && id == musicSource_) {
        Mix_VolumeMusic(volume);
    } else {
        Mix_Volume(state.channel, volume);
    }
}

void SdlAudio::HoldChannels(int channel) {
    // SDL_mixer stores a channel's hold as the tick count it began at, so a hold begun while
    // the count reads 0 (SDL's first millisecond, or the 32-bit count wrapping) is no hold at
    // all and the channel plays on. Wait out that millisecond instead.
    while (SDL_GetTicks() == 0) {
        SDL_Delay(1);
    }
    Mix_Pause(channel);
}

// The volume goes on before the sound starts and a held sound starts silent, because the mixer
// may run between the start and the next call.
void SdlAudio::Start(int channel, Mix_Chunk* chunk, int volume) {
    Mix_HaltChannel(channel);
    Mix_Volume(channel, held_ ? 0 : volume);
    if (Mix_PlayChannel(channel, chunk, 0) < 0) {
        Log::Error(std::string("A sound could not start: ") + Mix_GetError());
    } else if (held_) {
        HoldChannels(channel);  // started in the background: it waits for the game like the rest
    }
    Mix_Volume(channel, volume);
}

void SdlAudio::StartMusic(Mix_Music* music, int volume, double position) {
    Mix_VolumeMusic(held_ ? 0 : volume);
    // A start inside the clip (WAV and OGG can seek) is a fade-in of no length from there.
    const int started =
        position > 0.0 ? Mix_FadeInMusicPos(music, -1, 0, position) : Mix_PlayMusic(music, -1);
    if (started != 0) {
        Log::Error(std::string("The music could not start: ") + Mix_GetError());
    } else if (held_) {
        Mix_PauseMusic();
    }
    Mix_VolumeMusic(volume);
}

void SdlAudio::Execute(const AudioCommand& command) {
    SourceState& state = Source(command.source);
    switch (command.type) {
        case AudioCommand::Type::Play:
            if (command.loop) {
                musicSource_ = command.source;
                hasMusicSource_ = true;
                if (Mix_Music* music = Music(command.clip)) {
                    StartMusic(music, MixVolume(state.volume, state.muted), command.position);
                }
            } else if (Mix_Chunk* chunk = Chunk(command.clip)) {
                Start(state.channel, chunk, MixVolume(state.volume, state.muted));
            }
            break;
        case AudioCommand::Type::Stop:
            if (hasMusicSource_ && command.source == musicSource_) {
                Mix_HaltMusic();
            } else {
                Mix_HaltChannel(state.channel);
            }
            break;
        case AudioCommand::Type::OneShot:
            if (Mix_Chunk* chunk = Chunk(command.clip)) {
                Start(state.channel, chunk, MixVolume(state.volume * command.volume, state.muted));
            }
            break;
        case AudioCommand::Type::Volume:
            state.volume = command.volume;
            ApplyVolume(command.source, state);
            break;
        case AudioCommand::Type::Mute:
            state.muted = command.flag;
            ApplyVolume(command.source, state);
            break;
        case AudioCommand::Type::PauseAll:
            SetPaused(command.flag);
            break;
    }
}

void SdlAudio::Play(const AudioCommandQueue& commands) {
    if (!open_) {
        return;
    }
    for (const AudioCommand& command : commands.Pending()) {
        Execute(command);
    }
}

void SdlAudio::SetPaused(bool paused) {
    held_ = paused;
    if (!open_) {
        return;
    }
    if (paused) {
        HoldChannels(-1);
        Mix_PauseMusic();
    } else {
        Mix_Resume(-1);
        Mix_ResumeMusic();
    }
}

}  // namespace wr
