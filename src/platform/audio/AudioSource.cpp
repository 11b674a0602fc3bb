/*
 * Turns calls on a sound source into commands on the engine's audio queue, while its own fields
 * record what was last asked for. The public methods update those fields and go through Send,
 * which fills in the id and the clip. Nothing here waits for the backend or hears back from it.
 */
#include "platform/audio/AudioSource.h"

#include "platform/audio/AudioCommandQueue.h"
#include "platform/core/Engine.h"

namespace wr {

void AudioSource::OnCreate() {
    if (id_ == 0) {
        id_ = GetEngine().NextAudioSourceId();
    }
}

void AudioSource::Send(AudioCommand::Type type, float commandVolume, bool flag, float position) {
    // A source told to play while its scene is still being built has not had its creation hook.
    if (id_ == 0) {
        id_ = GetEngine().NextAudioSourceId();
    }
    AudioCommandQueue& queue = GetEngine().Audio();
    AudioCommand command;
    command.type = type;
    command.source = id_;
    if (type == AudioCommand::Type::Play || type == AudioCommand::Type::OneShot) {
        command.clip = queue.Intern(clip_);
    }
    command.volume = commandVolume;
    command.position = position;
    // A one-shot is never sent as looping, even when the source's loop setting is on.
    command.loop = type == AudioCommand::Type::Play && loop;
    command.flag = flag;
    queue.Push(command);
}

void AudioSource::Play() {
    PlayFrom(0.0f);
}

void AudioSource::PlayFrom(float seconds) {
    // Without a clip nothing is sent and the source's state stays as it was.
    if (clip_.empty()) {
        return;
    }
    playing_ = true;
    volumeScale_ = 1.0f;
    ++starts_;
    // A negative start, or NaN, fails the comparison and becomes 0.
    Send(AudioCommand::Type::Play, volume, false, seconds > 0.0f ? seconds : 0.0f);
}

void AudioSource::Stop() {
    playing_ = false;
    Send(AudioCommand::Type::Stop, volume, false);
}

void AudioSource::PlayOneShot(const std::string& clipName, float volumeScale) {
    clip_ = clipName;
    volumeScale_ = volumeScale;
    playing_ = true;
    ++starts_;
    Send(AudioCommand::Type::OneShot, volumeScale, false);
}

void AudioSource::SetVolume(float value) {
    volume = value;
    Send(AudioCommand::Type::Volume, value, false);
}

void AudioSource::SetMute(bool muted) {
    muted_ = muted;
    Send(AudioCommand::Type::Mute, volume, muted);
}

}  // namespace wr
