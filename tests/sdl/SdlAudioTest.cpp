#include <gtest/gtest.h>

#include <SDL_mixer.h>

#include <cstdlib>

#include "audio/SoundManager.h"
#include "platform/audio/AudioCommandQueue.h"
#include "platform/audio/MixLimiter.h"
#include "platform/core/CapturingLogSink.h"
#include "platform/sdl/SdlAudio.h"
#include "sdl/SdlGameFixture.h"

using wr::AudioCommand;
using wr::SdlGameFixture;
using Mode = GameManager::InGameMode;

namespace {

// SDL's dummy audio driver: a mixer that runs without a sound card. SDL starts afresh for every
// test, so what a test does first happens in SDL's first milliseconds, as at the game's start.
class SdlAudioPath : public ::testing::Test {
protected:
    void SetUp() override {
        SDL_Quit();
        setenv("SDL_AUDIODRIVER", "dummy", 1);
    }
    void TearDown() override { unsetenv("SDL_AUDIODRIVER"); }

    // Channels the player hears: playing and not held.
    static int AudibleChannels() {
        int audible = 0;
        for (int channel = 0; channel < Mix_AllocateChannels(-1); ++channel) {
            if (Mix_Playing(channel) != 0 && Mix_Paused(channel) == 0) {
                ++audible;
            }
        }
        return audible;
    }
    static bool MusicAudible() { return Mix_PlayingMusic() != 0 && Mix_PausedMusic() == 0; }

    static AudioCommand Command(AudioCommand::Type type, std::uint32_t source,
                                std::string_view clip = {}) {
        AudioCommand command;
        command.type = type;
        command.source = source;
        command.clip = clip;
        return command;
    }
};

TEST_F(SdlAudioPath, MusicLoopsEffectsCutEachOtherAndPauseHoldsEverything) {
    wr::CapturingLogSink log;
    wr::SdlAudio audio({WR_SOUNDS_DIR});
    ASSERT_TRUE(audio.Open());
    wr::AudioCommandQueue queue;
    AudioCommand music = Command(AudioCommand::Type::Play, 1, "Casual - Level 1");
    music.loop = true;
    queue.Push(music);
    queue.Push(Command(AudioCommand::Type::OneShot, 2, "Pop sounds 14"));
    audio.Play(queue);
    EXPECT_EQ(Mix_PlayingMusic(), 1);
    EXPECT_EQ(Mix_Playing(-1), 1);

    queue.Clear();
    queue.Push(Command(AudioCommand::Type::Stop, 2));
    queue.Push(Command(AudioCommand::Type::OneShot, 2, "Pop sounds 20"));
    audio.Play(queue);
    EXPECT_EQ(Mix_Playing(-1), 1) << "the new effect replaced the old one";

    queue.Clear();
    AudioCommand pause = Command(AudioCommand::Type::PauseAll, 0);
    pause.flag = true;
    queue.Push(pause);
    audio.Play(queue);
    EXPECT_TRUE(audio.Held());
    EXPECT_EQ(Mix_PlayingMusic(), 1);
    EXPECT_FALSE(MusicAudible());
    EXPECT_EQ(Mix_Playing(-1), 1);
    EXPECT_EQ(AudibleChannels(), 0);
    queue.Clear();
    queue.Push(Command(AudioCommand::Type::OneShot, 2, "Cat meow 1"));
    audio.Play(queue);
    EXPECT_EQ(Mix_Playing(-1), 1);
    EXPECT_EQ(AudibleChannels(), 0) << "an effect started while held waits too";

    queue.Clear();
    pause.flag = false;
    queue.Push(pause);
    audio.Play(queue);
    EXPECT_FALSE(audio.Held());
    EXPECT_TRUE(MusicAudible());
    EXPECT_EQ(AudibleChannels(), 1) << "the waiting effect goes on";
    queue.Clear();
    queue.Push(Command(AudioCommand::Type::Stop, 1));
    audio.Play(queue);
    EXPECT_EQ(Mix_PlayingMusic(), 0) << "stopped";
    EXPECT_EQ(log.Count(wr::LogLevel::Warning) + log.Count(wr::LogLevel::Error), 0);
}

// The game holds its sound before anything plays when it starts in the background.
TEST_F(SdlAudioPath, AHoldBeforeAnySoundHoldsTheMusicAndEffectsStartedAfterIt) {
    wr::CapturingLogSink log;
    wr::SdlAudio audio({WR_SOUNDS_DIR});
    ASSERT_TRUE(audio.Open());
    wr::AudioCommandQueue queue;
    AudioCommand pause = Command(AudioCommand::Type::PauseAll, 0);
    pause.flag = true;
    queue.Push(pause);
    queue.Push(Command(AudioCommand::Type::OneShot, 2, "Pop sounds 14"));
    AudioCommand music = Command(AudioCommand::Type::Play, 1, "Casual - Level 1");
    music.loop = true;
    queue.Push(music);
    queue.Push(Command(AudioCommand::Type::OneShot, 3, "Cat meow 1"));
    audio.Play(queue);
    EXPECT_TRUE(audio.Held());
    EXPECT_EQ(Mix_PlayingMusic(), 1);
    EXPECT_EQ(Mix_Playing(-1), 2);
    EXPECT_FALSE(MusicAudible());
    EXPECT_EQ(AudibleChannels(), 0);
    // A source at full level plays at the mix's headroom; the limiter makes it up.
    const int full = static_cast<int>(MIX_MAX_VOLUME * wr::MixLimiter::kHeadroom + 0.5f);
    EXPECT_EQ(Mix_Volume(1, -1), full) << "silent only while the hold is set up";
    EXPECT_EQ(Mix_VolumeMusic(-1), full);

    queue.Clear();
    pause.flag = false;
    queue.Push(pause);
    audio.Play(queue);
    EXPECT_TRUE(MusicAudible());
    EXPECT_EQ(AudibleChannels(), 2);
    EXPECT_EQ(log.Count(wr::LogLevel::Warning) + log.Count(wr::LogLevel::Error), 0);
}

TEST_F(SdlAudioPath, AMissingClipIsReportedOnceAndPlaysNothing) {
    wr::CapturingLogSink log;
    wr::SdlAudio audio({WR_SOUNDS_DIR});
    ASSERT_TRUE(audio.Open());
    wr::AudioCommandQueue queue;
    queue.Push(Command(AudioCommand::Type::OneShot, 2, "No such sound"));
    queue.Push(Command(AudioCommand::Type::OneShot, 2, "No such sound"));
    audio.Play(queue);
    EXPECT_EQ(Mix_Playing(-1), 0);
    EXPECT_EQ(log.Count(wr::LogLevel::Warning, "No such sound"), 1);
}

// The real scene's command queue over a stage with a game over, and focus lost and regained.
TEST_F(SdlAudioPath, TheGameQueueIsTakenWithoutAnErrorAndFocusLossHoldsTheMusic) {
    wr::CapturingLogSink log;
    wr::MemoryPreferenceStore prefs;
    prefs.SetInt("IsTutoralClear", 1);
    wr::SdlBackend::Options options = SdlGameFixture::Offscreen();
    options.audio = true;
    options.soundFolders = {WR_SOUNDS_DIR};
    SdlGameFixture f(options, &prefs);
    ASSERT_TRUE(f.backend().Ok()) << f.backend().Error();
    ASSERT_TRUE(f.StartStage());
    f.Step(120);
    f.game().SetGameOver();
    f.Step(30);
    f.game().RestartGame_Ads();
    f.Step(60);
    ASSERT_EQ(Mix_PlayingMusic(), 1) << "the stage's music";

    f.PushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    f.Step();
    EXPECT_EQ(Mix_PausedMusic(), 1) << "held within the frame";
    f.PushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
    f.Step();
    EXPECT_EQ(Mix_PausedMusic(), 0);
    EXPECT_EQ(log.Count(wr::LogLevel::Error), 0);
    EXPECT_EQ(log.Count(wr::LogLevel::Warning, "has no file"), 0) << "every clip has a sound";
}

// A window that starts without focus: everything the game starts plays only once it has focus.
TEST_F(SdlAudioPath, AGameStartedInTheBackgroundStaysSilentUntilItHasFocus) {
    wr::CapturingLogSink log;
    wr::MemoryPreferenceStore prefs;
    prefs.SetInt("IsTutoralClear", 1);
    wr::SdlBackend::Options options = SdlGameFixture::Offscreen();
    options.audio = true;
    options.soundFolders = {WR_SOUNDS_DIR};
    SdlGameFixture f(options, &prefs);
    ASSERT_TRUE(f.backend().Ok()) << f.backend().Error();
    f.PushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    f.Step(60);
    EXPECT_GT(Mix_PlayingMusic() + Mix_Playing(-1), 0) << "the menu has started its sound";
    EXPECT_FALSE(MusicAudible());
    EXPECT_EQ(AudibleChannels(), 0);
    f.PushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
    f.Step();
    EXPECT_TRUE(MusicAudible() || AudibleChannels() > 0);
    EXPECT_EQ(log.Count(wr::LogLevel::Error), 0);
}

// The game's feedback sounds play on sources of their own: on the mixer they sound together
// with a play effect and with each other, while a second effect on the shared source still
// replaces the first. Started under a hold, so that none can end before it is counted.
TEST_F(SdlAudioPath, SourcesOfTheirOwnSoundTogetherWhileTheSharedSourceCutsItsLast) {
    wr::CapturingLogSink log;
    wr::SdlAudio audio({WR_SOUNDS_DIR});
    ASSERT_TRUE(audio.Open());
    wr::AudioCommandQueue queue;
    AudioCommand hold = Command(AudioCommand::Type::PauseAll, 0);
    hold.flag = true;
    queue.Push(hold);
    queue.Push(Command(AudioCommand::Type::OneShot, 2, "Pop sounds 14"));
    queue.Push(Command(AudioCommand::Type::OneShot, 3, SoundManager::kCatchClip));
    queue.Push(Command(AudioCommand::Type::OneShot, 4, SoundManager::kClickClip));
    queue.Push(Command(AudioCommand::Type::OneShot, 5, SoundManager::kTickClip));
    audio.Play(queue);
    EXPECT_EQ(Mix_Playing(-1), 4) << "one channel each";

    queue.Clear();
    queue.Push(Command(AudioCommand::Type::Stop, 2));
    queue.Push(Command(AudioCommand::Type::OneShot, 2, "Pop sounds 20"));
    queue.Push(Command(AudioCommand::Type::Stop, 4));
    queue.Push(Command(AudioCommand::Type::OneShot, 4, SoundManager::kClickClip));
    audio.Play(queue);
    EXPECT_EQ(Mix_Playing(-1), 4) << "each replaced only its own";

    // Eight effects at once, one more than the game's seven effects sources, each on its own
    // channel.
    queue.Clear();
    for (std::uint32_t source = 6; source <= 9; ++source) {
        queue.Push(Command(AudioCommand::Type::OneShot, source, SoundManager::kNewBestClip));
    }
    audio.Play(queue);
    EXPECT_EQ(Mix_Playing(-1), 8);
    EXPECT_EQ(log.Count(wr::LogLevel::Warning) + log.Count(wr::LogLevel::Error), 0);
}

}  // namespace
