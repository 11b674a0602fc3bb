/*
 * Plays the game without a window for a set number of frames and prints one JSON summary. Seed,
 * frame length, screen size and preferences are settled first, from the options or a loaded
 * recording, since the scene is built on them. Each frame keeps one order: input from the bot or
 * the replayer, one engine step, capture of what the engine received, then the statistics. The
 * captured events are written to a recording or compared with the one being replayed. Quitting,
 * saving the preferences, the recording's footer and the summary follow the loop in that order.
 */
#include "app/AutoplayRun.h"

#include <unistd.h>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "bot/AutoplayBot.h"
#include "bot/AutoplayStats.h"
#include "bot/CountingLogSink.h"
#include "platform/headless/HeadlessEngine.h"
#include "platform/headless/InputReplayer.h"
#include "platform/input/InputRecorder.h"
#include "platform/input/InputRecording.h"
#include "platform/storage/FilePreferenceStore.h"
#include "platform/storage/FolderResourceStore.h"
#include "platform/storage/MemoryPreferenceStore.h"
#include "platform/text/JsonWriter.h"
#include "scene/SceneBuilder.h"

namespace {

// A fixed step, whatever the speed of the machine: 600 frames are ten seconds of play.
constexpr double kFrameSeconds = 1.0 / 60.0;

// Resident memory of this process in KiB, 0 when it cannot be read.
long long ResidentKiB() {
    std::FILE* f = std::fopen("/proc/self/statm", "r");
    if (f == nullptr) {
        return 0;
    }
    // The first two fields of statm count pages: the whole size, then the resident part. With
    // 4096-byte pages, 5000 resident pages give 5000 * 4 = 20000 KiB.
    long long size = 0;
    long long resident = 0;
    const int read = std::fscanf(f, "%lld %lld", &size, &resident);
    std::fclose(f);
    return read == 2 ? resident * (sysconf(_SC_PAGESIZE) / 1024) : 0;
}

}  // namespace

int RunAutoplay(const RunOptions& options) {
    const auto wallStart = std::chrono::steady_clock::now();
    CountingLogSink log;

    // A replay starts from what the recording started from; it never touches a preference file.
    std::optional<wr::InputRecording> replay;
    if (!options.replayPath.empty()) {
        std::string error;
        replay = wr::InputRecording::Load(options.replayPath, error);
        if (!replay.has_value()) {
            std::fprintf(stderr, "cannot replay: %s\n", error.c_str());
            return 2;
        }
    }
    // Declared before the engine, which gets a plain pointer to it, so the store is destroyed
    // after the engine.
    std::unique_ptr<wr::PreferenceStore> prefs;
    if (replay.has_value()) {
        auto memory = std::make_unique<wr::MemoryPreferenceStore>();
        memory->Assign(replay->prefs);
        prefs = std::move(memory);
    } else {
        prefs = std::make_unique<wr::FilePreferenceStore>(options.prefsPath);
    }
    const std::uint64_t seed = replay.has_value() ? replay->seed : options.seed;
    const std::int64_t frames = replay.has_value() ? replay->frames : options.HeadlessFrames();

    wr::FolderResourceStore resources(options.assetsDir / "Resources");
    // No web client: a bot run is reproducible only with the built-in tables.
    wr::HeadlessEngine headless({prefs.get(), &resources, nullptr, seed});
    headless.backend().frameSeconds = replay.has_value() ? replay->frameSeconds : kFrameSeconds;
    // Set before the build: creation hooks already place things by the screen's size.
    wr::Screen& screen = headless.engine().GetScreen();
    screen.width = replay.has_value() ? replay->screenWidth : options.screenWidth;
    screen.height = replay.has_value() ? replay->screenHeight : options.screenHeight;
    screen.safeArea = screen.Bounds();

    wr::InputRecording header;
    header.seed = seed;
    header.frameSeconds = headless.backend().frameSeconds;
    header.screenWidth = screen.width;
    header.screenHeight = screen.height;
    // Taken before the scene is built and played, so the recording holds the preferences the run
    // started from and not those it ended with.
    header.prefs = prefs->Entries();
    std::ofstream record;
    if (!options.recordPath.empty()) {
        // Opened before the first frame, so a path that cannot be written ends the run at once and
        // not after all the frames are played.
        record.open(options.recordPath, std::ios::binary | std::ios::trunc);
        if (!record) {
            std::fprintf(stderr, "cannot write the recording %s\n",
                         options.recordPath.string().c_str());
            return 2;
        }
        header.WriteHeader(record);
    }

    SceneBuilder::Build(headless.engine(), {});
    AutoplayBot bot(headless.engine(), headless.backend());
    bot.SetLapses(options.lapseEvery);
    if (options.humanSkill) {
        HumanPlayer::Limits limits;
        limits.reactionSeconds = static_cast<float>(options.reactionMs) / 1000.0f;
        limits.jitterSeconds = static_cast<float>(options.jitterMs) / 1000.0f;
        bot.SetHuman(limits, seed);
    }
    std::optional<wr::InputReplayer> replayer;
    if (replay.has_value()) {
        replayer.emplace(*replay);
    }
    AutoplayStats stats;
    wr::InputRecorder recorder(header.screenWidth, header.screenHeight);
    std::vector<wr::InputRecording::Event> delivered;
    delivered.reserve(64);
    std::int64_t divergedAt = 0;
    // Memory is not sampled in the first tenth of the run, so growth while the scene loads does
    // not count towards the minimum.
    const std::int64_t warmUp = frames / 10;
    long long rssMin = 0;
    long long rssMax = 0;
    int rssSamples = 0;

    for (std::int64_t f = 0; f < frames && !headless.engine().QuitRequested(); ++f) {
        // The number the coming step will carry. The input has to be queued under it before Step
        // runs that frame.
        const std::int64_t next = headless.engine().GetTime().frameCount + 1;
        if (replayer.has_value()) {
            replayer->Queue(next, headless.backend());
        } else {
            bot.Act();
        }
        headless.Step(1);
        const std::int64_t frame = headless.engine().GetTime().frameCount;
        delivered.clear();
        recorder.Capture(frame, headless.engine().Input(), headless.engine().GetScreen(),
                         delivered);
        if (record.is_open()) {
            for (const wr::InputRecording::Event& e : delivered) {
                wr::InputRecording::WriteEvent(record, e);
            }
        }
        // The four-iterator std::equal also fails when the counts differ, so a lost or an extra
        // event is a divergence too. Just the first such frame is kept (0 means none), and the
        // replay plays on so that the summary still covers the whole run.
        if (replayer.has_value() && divergedAt == 0 &&
            !std::equal(
                delivered.begin(), delivered.end(),
                replay->events.begin() + static_cast<std::ptrdiff_t>(replayer->FrameBegin()),
                replay->events.begin() + static_cast<std::ptrdiff_t>(replayer->FrameEnd()))) {
            divergedAt = frame;
        }
        stats.Observe(headless.engine());
        // With 6000 frames and a sample every 600, warmUp is 600: f = 599 is skipped, the first
        // sample falls at f = 1199 and the last at f = 5999, nine in all.
        if (options.memoryEvery > 0 && (f + 1) % options.memoryEvery == 0 && f >= warmUp) {
            const long long rss = ResidentKiB();
            // The first sample sets the minimum; compared with the starting 0 it would stay 0.
            rssMin = rssSamples == 0 ? rss : std::min(rssMin, rss);
            rssMax = std::max(rssMax, rss);
            ++rssSamples;
        }
    }
    headless.engine().Quit();
    // Saved after Quit, so a preference stored while the game quits is still written. The result
    // is reported further down, after the summary.
    const bool saved = prefs->Save();
    if (record.is_open()) {
        // The frame count goes at the end because a quit request can stop the run before `frames`
        // is reached.
        wr::InputRecording::WriteFooter(record, stats.frames);
        // Writes are buffered, so a full disk may show up only at the flush; the stream is tested
        // after it.
        record.flush();
        if (!record) {
            std::fprintf(stderr, "cannot write the recording %s\n",
                         options.recordPath.string().c_str());
            return 2;
        }
    }

    std::function<void(wr::JsonWriter&)> extra;
    if (options.memoryEvery > 0) {
        extra = [&](wr::JsonWriter& json) {
            json.Field("rssMinKiB", rssMin)
                .Field("rssMaxKiB", rssMax)
                .Field("rssSamples", rssSamples);
        };
    }
    const double wall =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    // Printed before the last two checks, so a failed save or a diverged replay still leaves its
    // summary. When both happen, the failed save decides the exit code.
    std::printf("%s\n", stats.Json(log.Errors(), wall, extra).c_str());
    std::fflush(stdout);
    if (!saved) {
        std::fprintf(stderr, "the preference file could not be written\n");
        return 2;
    }
    if (divergedAt > 0) {
        std::fprintf(stderr, "the replay did not reproduce the recording from frame %lld on\n",
                     static_cast<long long>(divergedAt));
        return 1;
    }
    return 0;
}
