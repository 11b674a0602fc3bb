#pragma once

#include <string>

#include "platform/core/Component.h"

namespace wr {

// A sound emitter: the backend plays what it says. Clips are named; the backend resolves a
// name to sound data. One clip at a time: a new one-shot cuts the previous one off.
class AudioSource : public Component {
public:
    bool loop = false;
    float volume = 1.0f;

    void Play();  // starts `clip` from the beginning
    void Stop();
    void PlayOneShot(const std::string& clipName, float volumeScale);
    void SetClip(const std::string& clipName) { clip_ = clipName; }

    const std::string& Clip() const { return clip_; }
    bool IsPlaying() const { return playing_; }
    float CurrentVolumeScale() const { return volumeScale_; }
    // Increases at every start, so a backend sees a restart of the same clip.
    unsigned long Starts() const { return starts_; }

private:
    std::string clip_;
    bool playing_ = false;
    float volumeScale_ = 1.0f;
    unsigned long starts_ = 0;
};

}  // namespace wr
