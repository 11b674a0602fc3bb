#include "platform/audio/AudioSource.h"

namespace wr {

void AudioSource::Play() {
    if (clip_.empty()) {
        return;
    }
    playing_ = true;
    volumeScale_ = 1.0f;
    ++starts_;
}

void AudioSource::Stop() {
    playing_ = false;
}

void AudioSource::PlayOneShot(const std::string& clipName, float volumeScale) {
    clip_ = clipName;
    volumeScale_ = volumeScale;
    playing_ = true;
    ++starts_;
}

}  // namespace wr
