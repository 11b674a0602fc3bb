#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/audio/AudioSource.h"
#include "platform/headless/HeadlessEngine.h"

using wr::HeadlessEngine;
using Type = wr::AudioCommand::Type;
using Record = wr::HeadlessBackend::AudioRecord;

namespace {

// The log as "type source clip volume loop flag" lines, which read well in a failure.
std::vector<std::string> Lines(const std::vector<Record>& log) {
    static const char* const kNames[] = {"play", "stop", "oneshot", "volume", "mute", "pauseall"};
    std::vector<std::string> lines;
    for (const Record& r : log) {
        char volume[16];
        std::snprintf(volume, sizeof volume, "%.2f", static_cast<double>(r.volume));
        lines.push_back(std::string(kNames[static_cast<int>(r.type)]) + " " +
                        std::to_string(r.source) + (r.clip.empty() ? "" : " " + r.clip) + " " +
                        volume + (r.loop ? " loop" : "") + (r.flag ? " on" : ""));
    }
    return lines;
}

}  // namespace

TEST(AudioQueue, SourcesSayEveryChangeInOrderAndTheBackendDrainsEachFrame) {
    HeadlessEngine h;
    h.backend().keepAudioLog = true;
    auto& music = h.scene().CreateObject("music").AddComponent<wr::AudioSource>();
    music.loop = true;
    music.volume = 0.8f;
    auto& effects = h.scene().CreateObject("effects").AddComponent<wr::AudioSource>();
    const std::string m = std::to_string(music.SourceId());
    const std::string e = std::to_string(effects.SourceId());
    ASSERT_NE(music.SourceId(), 0u);
    ASSERT_NE(music.SourceId(), effects.SourceId());

    effects.Play();  // no clip yet: nothing to play, nothing said
    music.SetClip("theme");
    music.Play();
    // The source's clip changes before the backend reads the first command; each command keeps
    // the name it was issued with.
    std::string name = "pop";
    effects.PlayOneShot(name, 0.5f);
    name = "meow";
    effects.PlayOneShot(name, 1.0f);
    h.Step();
    EXPECT_EQ(
        Lines(h.backend().AudioLog()),
        (std::vector<std::string>{"play " + m + " theme 0.80 loop", "oneshot " + e + " pop 0.50",
                                  "oneshot " + e + " meow 1.00"}));
    EXPECT_EQ(h.engine().Audio().Size(), 0u) << "drained";

    h.backend().ClearAudioLog();
    h.Step();
    EXPECT_TRUE(h.backend().AudioLog().empty()) << "a quiet frame says nothing";

    // Between frames (the app going to the background) and in a frame: all reach the next drain.
    h.engine().ApplicationPause(true);
    music.SetVolume(0.3f);
    music.SetMute(true);
    music.Stop();
    const auto frame = h.time().frameCount + 1;
    h.Step();
    EXPECT_EQ(Lines(h.backend().AudioLog()),
              (std::vector<std::string>{"pauseall 0 1.00 on", "volume " + m + " 0.30",
                                        "mute " + m + " 0.30 on", "stop " + m + " 0.30"}));
    for (const Record& r : h.backend().AudioLog()) {
        EXPECT_EQ(r.frame, frame);
    }
    EXPECT_TRUE(music.Muted());
    EXPECT_FALSE(music.IsPlaying());
}

TEST(AudioQueue, WithoutALogTheHeadlessBackendStillEmptiesTheQueue) {
    HeadlessEngine h;
    auto& source = h.scene().CreateObject("s").AddComponent<wr::AudioSource>();
    source.SetClip("theme");
    source.Play();
    EXPECT_EQ(h.engine().Audio().Size(), 1u);
    h.Step();
    EXPECT_EQ(h.engine().Audio().Size(), 0u);
    EXPECT_TRUE(h.backend().AudioLog().empty());
}
