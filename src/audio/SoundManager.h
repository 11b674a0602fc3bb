#pragma once

#include <map>
#include <string>
#include <vector>

#include "platform/audio/AudioSource.h"
#include "platform/core/SingletonBase.h"

// Background music and sound effects by name, obeying the music and effects switches.
class SoundManager : public SingletonBase<SoundManager> {
public:
    static constexpr const char* kObjectName = "SoundManager";

    // Scene-set: the names of every clip the game plays, and the music source.
    std::vector<std::string> audioClips;
    wr::AudioSource* bgmSource = nullptr;

    void PlayOneShot(const std::string& name, float volumeScale);
    void PlayBGMSound(const std::string& name);
    void PlayRandomBGMSound();
    void IsOnBGM(bool isOn);
    void IsOnSound(bool isOn);

    bool MuteBGM() const { return muteBGM; }
    bool MuteSound() const { return muteSound; }
    wr::AudioSource* EffectsSource() const { return audioSource; }
    const std::vector<std::string>& Bgms() const { return bgms; }

protected:
    void OnCreate() override;

private:
    wr::AudioSource* audioSource = nullptr;
    bool muteSound = false;
    bool muteBGM = false;
    std::vector<std::string> bgms{"Casual - Level 1 (Loop_01)", "Casual - Level 2 (Loop_01)",
                                  "Casual - Level 2", "Casual - Level 1"};
    std::map<std::string, std::string, std::less<>> dicAudioClip;
};
