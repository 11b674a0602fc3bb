#pragma once

#include <cstdint>
#include <string>

#include "platform/audio/AudioCommand.h"
#include "platform/core/Component.h"

namespace wr {

// A sound emitter: every change goes to the engine's audio command queue, and the backend plays
// what the queue says. Clips are named; the backend resolves a name to sound data. One clip at a
// time: a new one-shot cuts the previous one off.
class AudioSource : public Component {
public:
    // Read when the source starts playing; SetVolume changes a source that already plays.
    bool loop = false;
    float volume = 1.0f;

    void Play();  // starts `clip` from the beginning
    // Starts `clip` that many seconds in (the music of a rhythm that must land on a beat).
    void PlayFrom(float seconds);
    void Stop();
    void PlayOneShot(const std::string& clipName, float volumeScale);
    void SetClip(const std::string& clipName) { clip_ = clipName; }
    void SetVolume(float value);
    // A muted source goes on playing, silently.
    void SetMute(bool muted);

    const std::string& Clip() const { return clip_; }
    bool IsPlaying() const { return playing_; }
    bool Muted() const { return muted_; }
    float CurrentVolumeScale() const { return volumeScale_; }
    // Increases at every start.
    unsigned long Starts() const { return starts_; }
    // Names the source in its commands; given by the engine when the source is created.
    std::uint32_t SourceId() const { return id_; }

protected:
    void OnCreate() override;

private:
    void Send(AudioCommand::Type type, float commandVolume, bool flag, float position = 0.0f);

    std::string clip_;
    bool playing_ = false;
    bool muted_ = false;
    float volumeScale_ = 1.0f;
    unsigned long starts_ = 0;
    std::uint32_t id_ = 0;
};

}  // namespace wr
