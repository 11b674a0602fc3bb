#pragma once

#include <map>
#include <string>
#include <string_view>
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
    // Scene-set: effects that each play on a source of their own, so that they sound over
    // everything else and over each other (a click does not cut a catch); a second play of one
    // only cuts its own first. Every other effect shares the manager's source, where each new
    // one cuts the last. The names must be among the clips too.
    std::map<std::string, wr::AudioSource*, std::less<>> ownSourceClips;

    // The game's feedback, each with its own source in the scene.
    static constexpr const char* kCatchClip = "Note item catch";
    static constexpr const char* kClickClip = "Button click";
    static constexpr const char* kReviveClip = "Revive";
    static constexpr const char* kStageClearClip = "Stage clear";
    static constexpr const char* kNewBestClip = "New best";
    static constexpr const char* kTickClip = "Countdown tick";

    void PlayOneShot(const std::string& name, float volumeScale);
    void PlayBGMSound(const std::string& name);
    void PlayRandomBGMSound();
    void IsOnBGM(bool isOn);
    void IsOnSound(bool isOn);
    // The volumes of the music and of the effects, 0 to 1, stored as whole percents; the
    // switches stay as they are.
    static constexpr const char* kKeyMusicVolume = "MusicVolume";
    static constexpr const char* kKeyEffectsVolume = "EffectsVolume";
    void SetMusicVolume(float value);
    void SetEffectsVolume(float value);
    float MusicVolume() const { return musicVolume; }
    float EffectsVolume() const { return effectsVolume; }

    // Note mode's own track: started `seconds` into its loop (where its beats meet the notes),
    // with the stage's track remembered. Starting it again while it plays only moves it.
    static constexpr const char* kInterludeTrack = "Casual - Note Interlude";
    void PlayInterlude(float seconds);
    // Brings the stage's track back, from its beginning (a bar line), if the interlude plays.
    void EndInterlude();
    bool InterludePlaying() const;

    bool MuteBGM() const { return muteBGM; }
    bool MuteSound() const { return muteSound; }
    wr::AudioSource* EffectsSource() const { return audioSource; }
    // The source `name` plays on: its own, or the shared effects source.
    wr::AudioSource* SourceOf(std::string_view name) const;
    const std::vector<std::string>& Bgms() const { return bgms; }

protected:
    void OnCreate() override;

private:
    wr::AudioSource* audioSource = nullptr;
    bool muteSound = false;
    bool muteBGM = false;
    float musicVolume = 1.0f;
    float effectsVolume = 1.0f;
    std::vector<std::string> bgms{"Casual - Level 1 (Loop_01)", "Casual - Level 2 (Loop_01)",
                                  "Casual - Level 2", "Casual - Level 1"};
    std::map<std::string, std::string, std::less<>> dicAudioClip;
    std::string stageTrack;
};
