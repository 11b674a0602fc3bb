#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "platform/core/CapturingLogSink.h"
#include "platform/storage/FilePreferenceStore.h"
#include "support/RunBinary.h"
#include "support/ScratchFolder.h"

namespace wr {
namespace {

namespace fs = std::filesystem;

// A fresh folder per test, gone afterwards.
class AutoplayRun : public ::testing::Test {
protected:
    std::string Path(const char* name) const { return "'" + (dir_ / name).string() + "'"; }

    ScratchFolder scratch_;
    const fs::path& dir_ = scratch_.Path();
};

// The summary line of a run's output, and its members as text.
struct Summary {
    std::string line;
    std::map<std::string, std::string> fields;
};

Summary SummaryOf(const std::string& out) {
    Summary s;
    const std::size_t at = out.find("{\"frames\":");
    if (at == std::string::npos) {
        return s;
    }
    s.line = out.substr(at, out.find('\n', at) - at);
    std::size_t i = 1;
    while (i < s.line.size()) {
        const std::size_t keyEnd = s.line.find('"', i + 1);
        const std::size_t valueEnd = s.line.find_first_of(",}", keyEnd);
        if (keyEnd == std::string::npos || valueEnd == std::string::npos) {
            break;
        }
        s.fields[s.line.substr(i + 1, keyEnd - i - 1)] =
            s.line.substr(keyEnd + 2, valueEnd - keyEnd - 2);
        i = valueEnd + 1;
    }
    return s;
}

int Field(const Summary& s, const char* name) {
    const auto it = s.fields.find(name);
    return it == s.fields.end() ? -1 : std::stoi(it->second);
}

std::string WithoutWallTime(std::string line) {
    return line.substr(0, line.find(",\"wallSeconds\":"));
}

TEST_F(AutoplayRun, AReplayPrintsTheRecordedRunsSummary) {
    const BinaryResult live = RunGameBinary("--prefs " + Path("live.prefs") +
                                            " --headless --autoplay --seed 5 --frames 12000"
                                            " --record " +
                                            Path("run.rec"));
    ASSERT_EQ(live.status, 0) << live.out;
    const Summary recorded = SummaryOf(live.out);
    ASSERT_FALSE(recorded.line.empty()) << live.out;
    EXPECT_EQ(Field(recorded, "frames"), 12000);
    EXPECT_EQ(Field(recorded, "errors"), 0) << live.out;

    // The replay starts from the preferences the recording holds and writes no preference file.
    const BinaryResult replay =
        RunGameBinary("--prefs " + Path("untouched.prefs") + " --replay " + Path("run.rec"));
    ASSERT_EQ(replay.status, 0) << replay.out;
    EXPECT_EQ(WithoutWallTime(SummaryOf(replay.out).line), WithoutWallTime(recorded.line));
    EXPECT_FALSE(fs::exists(dir_ / "untouched.prefs"));

    // A run from the file the first run left (tutorial done, jelly, a record) replays as well:
    // the recording carries what the run started from.
    const BinaryResult second = RunGameBinary("--prefs " + Path("live.prefs") +
                                              " --headless --autoplay --seed 6 --frames 4000"
                                              " --record " +
                                              Path("second.rec"));
    ASSERT_EQ(second.status, 0) << second.out;
    EXPECT_NE(SummaryOf(second.out).line.find("\"tutorialCleared\":true"), std::string::npos);
    const BinaryResult secondReplay = RunGameBinary("--replay " + Path("second.rec"));
    EXPECT_EQ(secondReplay.status, 0) << secondReplay.out;
    EXPECT_EQ(WithoutWallTime(SummaryOf(secondReplay.out).line),
              WithoutWallTime(SummaryOf(second.out).line));

    // The same seed played again by the bot gives the same line too.
    const BinaryResult again = RunGameBinary("--prefs " + Path("again.prefs") +
                                             " --headless --autoplay --seed 5 --frames 12000");
    EXPECT_EQ(WithoutWallTime(SummaryOf(again.out).line), WithoutWallTime(recorded.line));
}

TEST_F(AutoplayRun, ADamagedOrForeignReplayFileIsAClearError) {
    const BinaryResult live =
        RunGameBinary("--prefs " + Path("p.prefs") +
                      " --headless --autoplay --frames 300 --record " + Path("good.rec"));
    ASSERT_EQ(live.status, 0) << live.out;
    std::ifstream in(dir_ / "good.rec", std::ios::binary);
    const std::string good((std::istreambuf_iterator<char>(in)), {});
    struct Case {
        const char* file;
        std::string text;
        const char* says;
    };
    const Case cases[] = {
        {"cut.rec", good.substr(0, good.size() - 10), "cut off"},
        {"foreign.rec", "Jelly 5\nIsBGMOn 1\n", "not an input recording"},
        {"newer.rec", "whisker-rain-input 9\n" + good.substr(good.find('\n') + 1), "version 9"},
        {"noise.rec", std::string("\x89PNG\r\n\x1a\n\0\0\0", 11), "not a text file"},
    };
    for (const Case& c : cases) {
        std::ofstream(dir_ / c.file, std::ios::binary) << c.text;
        const BinaryResult r = RunGameBinary(std::string("--replay ") + Path(c.file));
        EXPECT_EQ(r.status, 2) << c.file << ": " << r.out;
        EXPECT_NE(r.out.find("cannot replay"), std::string::npos) << c.file << ": " << r.out;
        EXPECT_NE(r.out.find(c.says), std::string::npos) << c.file << ": " << r.out;
        EXPECT_TRUE(SummaryOf(r.out).line.empty()) << c.file;
    }
    // Input the game could not have been given (a key let go that was never held) is readable
    // but does not reproduce: the replay says from which frame on.
    std::size_t firstEvent = 0;
    while ((firstEvent = good.find('\n', firstEvent) + 1) < good.size() &&
           !std::isdigit(static_cast<unsigned char>(good[firstEvent]))) {
    }
    ASSERT_LT(firstEvent, good.size());
    std::string impossible = good;
    impossible.insert(firstEvent, "1 key Q 0\n");
    std::ofstream(dir_ / "impossible.rec", std::ios::binary) << impossible;
    const BinaryResult diverged = RunGameBinary("--replay " + Path("impossible.rec"));
    EXPECT_EQ(diverged.status, 1) << diverged.out;
    EXPECT_NE(diverged.out.find("did not reproduce the recording from frame 1"), std::string::npos)
        << diverged.out;

    const BinaryResult unwritable = RunGameBinary("--prefs " + Path("q.prefs") +
                                                  " --headless --autoplay --frames 10 --record " +
                                                  Path("no-such-folder/run.rec"));
    EXPECT_EQ(unwritable.status, 2) << unwritable.out;
    EXPECT_NE(unwritable.out.find("cannot write the recording"), std::string::npos)
        << unwritable.out;

    const BinaryResult missing = RunGameBinary("--replay " + Path("nothing-here.rec"));
    EXPECT_EQ(missing.status, 2) << missing.out;
    EXPECT_NE(missing.out.find("nothing-here.rec"), std::string::npos) << missing.out;
}

TEST_F(AutoplayRun, FromAFreshPreferenceFileTheBotClearsTheTutorialAndReachesStageThree) {
    const BinaryResult r = RunGameBinary("--prefs " + Path("fresh.prefs") +
                                         " --headless --autoplay --seed 11 --frames 100000");
    ASSERT_EQ(r.status, 0) << r.out;
    const Summary s = SummaryOf(r.out);
    ASSERT_FALSE(s.line.empty()) << r.out;
    EXPECT_EQ(Field(s, "frames"), 100000);
    EXPECT_EQ(s.fields.at("tutorialCleared"), "true") << s.line;
    EXPECT_GE(Field(s, "maxStage"), 3) << s.line;
    EXPECT_GT(Field(s, "noteHits"), 0) << s.line;
    EXPECT_EQ(Field(s, "errors"), 0) << r.out;
}

// A phone held upright letterboxes the 16:9 world: the cat's walking range must be the
// letterboxed one too, or the tutorial's note item falls out of its reach.
TEST_F(AutoplayRun, OnAnUprightPhoneScreenTheTutorialCanStillBeCleared) {
    const BinaryResult r =
        RunGameBinary("--prefs " + Path("upright.prefs") +
                      " --headless --autoplay --seed 3 --frames 8000 --screen 720x1280");
    ASSERT_EQ(r.status, 0) << r.out;
    const Summary s = SummaryOf(r.out);
    EXPECT_EQ(s.fields.at("tutorialCleared"), "true") << s.line;
    EXPECT_EQ(Field(s, "errors"), 0) << r.out;
}

// Ten minutes of game time: no error line, resident memory flat once warmed up, and a
// preference file that reads back whole with what the run stored.
TEST_F(AutoplayRun, TenMinuteSoakKeepsMemoryFlatAndThePreferenceFileWhole) {
    const BinaryResult r = RunGameBinary("--prefs " + Path("soak.prefs") +
                                         " --headless --autoplay --seed 3 --frames 36000"
                                         " --memory-every 600");
    ASSERT_EQ(r.status, 0) << r.out;
    const Summary s = SummaryOf(r.out);
    ASSERT_FALSE(s.line.empty()) << r.out;
    EXPECT_EQ(Field(s, "errors"), 0) << r.out;
    EXPECT_GE(Field(s, "rssSamples"), 50) << s.line;
    EXPECT_GT(Field(s, "rssMinKiB"), 0) << s.line;
    // Pages the allocator touches late may add a little; a leak of even a few bytes a frame
    // would add far more over 32,000 frames.
    EXPECT_LE(Field(s, "rssMaxKiB") - Field(s, "rssMinKiB"), 1024) << s.line;

    CapturingLogSink log;
    FilePreferenceStore prefs(dir_ / "soak.prefs");
    EXPECT_EQ(log.Lines().size(), 0u) << log.Lines().front().text;
    EXPECT_FALSE(fs::exists(dir_ / "soak.prefs.damaged"));
    EXPECT_EQ(prefs.GetInt("Jelly", -1), Field(s, "jelly"));
    EXPECT_TRUE(prefs.HasKey("IsTutoralClear"));
}

// The same soak played badly: the bot stands still now and then, so the run goes through game
// overs, video and jelly revives, restarts and jelly spending, and still logs nothing, keeps its
// memory flat and leaves the balance it shows in the file.
TEST_F(AutoplayRun, ASoakThatLosesRevivesAndSpendsJellyStaysClean) {
    const BinaryResult r = RunGameBinary("--prefs " + Path("lapses.prefs") +
                                         " --headless --autoplay --seed 1 --frames 36000"
                                         " --memory-every 600 --lapse-every 1800");
    ASSERT_EQ(r.status, 0) << r.out;
    const Summary s = SummaryOf(r.out);
    ASSERT_FALSE(s.line.empty()) << r.out;
    EXPECT_EQ(Field(s, "errors"), 0) << r.out;
    EXPECT_GE(Field(s, "gameOvers"), 5) << s.line;
    EXPECT_GE(Field(s, "jellyRevives"), 1) << s.line;
    EXPECT_GT(Field(s, "revives"), Field(s, "jellyRevives")) << "a video revive too: " << s.line;
    EXPECT_GT(Field(s, "gameOvers"), Field(s, "revives")) << "and a restart: " << s.line;
    EXPECT_GT(Field(s, "jellySpent"), 0) << s.line;
    EXPECT_LE(Field(s, "rssMaxKiB") - Field(s, "rssMinKiB"), 1024) << s.line;

    CapturingLogSink log;
    FilePreferenceStore prefs(dir_ / "lapses.prefs");
    EXPECT_EQ(log.Lines().size(), 0u) << log.Lines().front().text;
    EXPECT_EQ(prefs.GetInt("Jelly", -1), Field(s, "jelly"));
}

}  // namespace
}  // namespace wr
