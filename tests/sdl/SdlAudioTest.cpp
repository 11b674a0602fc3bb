#include <gtest/gtest.h>

#include <SDL_mixer.h>

#include <cstdlib>

#include "platform/audio/AudioCommandQueue.h"
#include "platform/core/CapturingLogSink.h"
#include "platform/sdl/SdlAudio.h"
#include "sdl/SdlGameFixture.h"

using wr::AudioCommand;
using wr::SdlGameFixture;
using Mode = GameManager::InGameMode;

namespace {

// SDL's dummy audio driver: a mixer that runs without a sound card.
class SdlAudioPath : public ::testing::Test {
protected:
    void SetUp() override { setenv("SDL_AUDIODRIVER", "dummy", 1); }
    void TearDown() override { unsetenv("SDL_AUDIODRIVER"); }

    static AudioCommand Command(AudioCommand::Type type, std::uint32_t source,
                                std::string_view clip = {}) {
        AudioCommand command;
        command.type = type;
        command.source = source;
        command.clip = clip;
        return command;
    }
};

}  // namespace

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
    EXPECT_EQ(Mix_PausedMusic(), 1);
    EXPECT_EQ(Mix_Paused(-1), 1);
    queue.Clear();
    queue.Push(Command(AudioCommand::Type::OneShot, 2, "Cat meow 1"));
    audio.Play(queue);
    EXPECT_EQ(Mix_Paused(-1), 1) << "an effect started while held waits too";

    queue.Clear();
    pause.flag = false;
    queue.Push(pause);
    queue.Push(Command(AudioCommand::Type::Stop, 1));
    audio.Play(queue);
    EXPECT_EQ(Mix_PausedMusic(), 0);
    EXPECT_EQ(Mix_Paused(-1), 0);
    EXPECT_EQ(Mix_PlayingMusic(), 0) << "stopped";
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
