#include "audio/SoundManager.h"

#include "platform/core/Engine.h"

void SoundManager::OnCreate() {
    if (IsDuplicate()) {
        GetScene().Destroy(Owner());
        return;
    }
    Owner().MarkSurviveSceneChange();
    audioSource = Owner().GetComponent<wr::AudioSource>();
    for (const std::string& clip : audioClips) {
        dicAudioClip.emplace(clip, clip);  // the first clip of a name wins
        // The audio queue keeps one copy of every clip name; taking them now keeps the first
        // play of a rare clip (a miss, a meow) from allocating in the middle of a run.
        GetEngine().Audio().Intern(clip);
    }
}

void SoundManager::PlayOneShot(const std::string& name, float volumeScale) {
    if (muteSound || audioSource == nullptr) {
        return;
    }
    auto it = dicAudioClip.find(name);
    if (it == dicAudioClip.end()) {
        return;
    }
    audioSource->Stop();
    audioSource->PlayOneShot(it->second, volumeScale);
}

void SoundManager::PlayBGMSound(const std::string& name) {
    if (muteBGM || bgmSource == nullptr) {
        return;
    }
    auto it = dicAudioClip.find(name);
    if (it == dicAudioClip.end()) {
        return;
    }
    bgmSource->SetClip(it->second);
    bgmSource->Play();
}

void SoundManager::PlayRandomBGMSound() {
    // Every track of the list can come up, the last one included.
    const int index = GetEngine().GetRandom().Range(0, static_cast<int>(bgms.size()));
    PlayBGMSound(bgms[static_cast<std::size_t>(index)]);
}

void SoundManager::IsOnBGM(bool isOn) {
    if (isOn) {
        muteBGM = false;
        return;
    }
    if (bgmSource != nullptr) {
        bgmSource->Stop();
    }
    muteBGM = true;
}

void SoundManager::IsOnSound(bool isOn) {
    if (isOn) {
        muteSound = false;
        return;
    }
    if (audioSource != nullptr) {
        audioSource->Stop();
    }
    muteSound = true;
}
