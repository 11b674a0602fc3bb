/*
 * Plays music and effects by clip name through audio sources set in the scene. A name must be in
 * the clip table, built once at creation, or the request is silently dropped. Effects go to a
 * source of their own or to the shared one, while music and the note interlude take turns on a
 * single music source. The mute switches block new plays and stop what is sounding; the volumes
 * are separate from them and are stored in the preferences.
 */
#include "audio/SoundManager.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/storage/PreferenceStore.h"

namespace {
// A stored percent, 0 to 100; anything else reads as full volume.
float StoredVolume(wr::PreferenceStore& prefs, const char* key) {
    // A missing key reads as 100, so a first run starts at full volume; a stored 45 gives 0.45,
    // and 150 or -5 gives 1.
    const int32_t percent = prefs.GetInt(key, 100);
    return percent >= 0 && percent <= 100 ? static_cast<float>(percent) / 100.0f : 1.0f;
}
}  // namespace

void SoundManager::OnCreate() {
    if (IsDuplicate()) {
        GetScene().Destroy(Owner());
        // A duplicate must stop here, before it marks its object to survive scene changes or
        // touches the sources.
        return;
    }
    Owner().MarkSurviveSceneChange();
    audioSource = Owner().GetComponent<wr::AudioSource>();
    stageTrack.reserve(64);  // the interlude remembers a track name without allocating
    for (const std::string& clip : audioClips) {
        dicAudioClip.emplace(clip, clip);  // the first clip of a name wins
        // The audio queue keeps one copy of every clip name; taking them now keeps the first
        // play of a rare clip (a miss, a meow) from allocating in the middle of a run.
        GetEngine().Audio().Intern(clip);
    }
    wr::PreferenceStore& prefs = GetEngine().Prefs();
    musicVolume = StoredVolume(prefs, kKeyMusicVolume);
    effectsVolume = StoredVolume(prefs, kKeyEffectsVolume);
    // Only a stored volume that differs from the source's own is sent.
    if (bgmSource != nullptr && bgmSource->volume != musicVolume) {
        bgmSource->SetVolume(musicVolume);
    }
    if (audioSource != nullptr && audioSource->volume != effectsVolume) {
        audioSource->SetVolume(effectsVolume);
    }
    for (auto& [name, source] : ownSourceClips) {
        if (source != nullptr && source->volume != effectsVolume) {
            source->SetVolume(effectsVolume);
        }
    }
}

wr::AudioSource* SoundManager::SourceOf(std::string_view name) const {
    const auto own = ownSourceClips.find(name);
    // A name with no source, or a null one, falls back to the shared source, which can itself be
    // null, so callers check the result.
    return own != ownSourceClips.end() && own->second != nullptr ? own->second : audioSource;
}

void SoundManager::SetMusicVolume(float value) {
    musicVolume = std::clamp(value, 0.0f, 1.0f);
    if (bgmSource != nullptr) {
        bgmSource->SetVolume(musicVolume);
    }
    // Stored as the nearest whole percent: 0.456 is saved as 46 and reads back as 0.46, while this
    // run keeps 0.456.
    GetEngine().Prefs().SetInt(kKeyMusicVolume,
                               static_cast<int32_t>(std::lround(musicVolume * 100.0f)));
}

void SoundManager::SetEffectsVolume(float value) {
    effectsVolume = std::clamp(value, 0.0f, 1.0f);
    if (audioSource != nullptr) {
        audioSource->SetVolume(effectsVolume);
    }
    for (auto& [name, source] : ownSourceClips) {
        if (source != nullptr) {
            source->SetVolume(effectsVolume);
        }
    }
    GetEngine().Prefs().SetInt(kKeyEffectsVolume,
                               static_cast<int32_t>(std::lround(effectsVolume * 100.0f)));
}

void SoundManager::PlayOneShot(const std::string& name, float volumeScale) {
    if (muteSound) {
        return;
    }
    auto it = dicAudioClip.find(name);
    wr::AudioSource* source = SourceOf(name);
    if (it == dicAudioClip.end() || source == nullptr) {
        return;
    }
    // Cuts whatever this source is still playing, so that effects sharing a source do not pile up.
    source->Stop();
    source->PlayOneShot(it->second, volumeScale);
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

void SoundManager::PlayInterlude(float seconds) {
    if (muteBGM || bgmSource == nullptr ||
        dicAudioClip.find(kInterludeTrack) == dicAudioClip.end()) {
        return;
    }
    // The track is noted only when the interlude is not yet playing; on a restart the source
    // already holds the interlude, which would overwrite the stage's track.
    if (!InterludePlaying()) {
        if (bgmSource->IsPlaying()) {
            stageTrack.assign(bgmSource->Clip());
        } else {
            // An empty name records that no music was playing, so the end of the interlude brings
            // back silence and not an older track.
            stageTrack.clear();
        }
    }
    bgmSource->SetClip(dicAudioClip.find(kInterludeTrack)->second);
    bgmSource->PlayFrom(seconds);
}

void SoundManager::EndInterlude() {
    // Does nothing once the music has been switched off, since that stops the source and the
    // interlude no longer counts as playing.
    if (!InterludePlaying()) {
        return;
    }
    if (stageTrack.empty()) {
        bgmSource->Stop();
    } else {
        PlayBGMSound(stageTrack);
    }
}

bool SoundManager::InterludePlaying() const {
    return bgmSource != nullptr && bgmSource->IsPlaying() && bgmSource->Clip() == kInterludeTrack;
}

void SoundManager::PlayRandomBGMSound() {
    // Every track of the list can come up, the last one included.
    const int index = GetEngine().GetRandom().Range(0, static_cast<int>(bgms.size()));
    PlayBGMSound(bgms[static_cast<std::size_t>(index)]);
}

void SoundManager::IsOnBGM(bool isOn) {
    if (isOn) {
        // Switching on only lifts the block: the stopped track stays silent until something plays
        // music again.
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
    // Effects with their own source are not reached by stopping the shared one, so each is stopped
    // here.
    for (auto& [name, source] : ownSourceClips) {
        if (source != nullptr) {
            source->Stop();
        }
    }
    muteSound = true;
}
