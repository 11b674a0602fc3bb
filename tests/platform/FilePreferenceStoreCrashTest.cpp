#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#include <algorithm>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <random>
#include <thread>
#include <vector>

#include "platform/core/CapturingLogSink.h"
#include "platform/storage/AtomicFile.h"
#include "platform/storage/FilePreferenceStore.h"
#include "support/ScratchFolder.h"

namespace wr {

namespace {

// A value big enough that a write takes more than one system call, and that says which
// counter it belongs to, so a mix of two writes would show.
std::string Payload(int counter) {
    std::string text = std::to_string(counter) + ":";
    for (int i = 0; i < 3000; ++i) {
        text += static_cast<char>('a' + (counter + i) % 26);
    }
    return text;
}

// The child: count up from what the file holds, saving each value and then telling the
// parent about it, until killed. The kill lands anywhere: in the game's thread, in the
// writer thread half-way through a temporary file, between the rename and the folder flush.
// The store starts again after every two values, so that each start finds a file newer than
// its backup and the kill can also land half-way through the backup's copy.
[[noreturn]] void WriteForever(const std::filesystem::path& path, int reportFd) {
    alarm(20);  // never outlive a parent that died
    while (true) {
        FilePreferenceStore store(path);
        int counter = store.GetInt("counter");
        for (int value = 0; value < 2; ++value) {
            ++counter;
            store.SetString("payload", Payload(counter));
            store.SetInt("counter", counter);
            if (!store.Save()) {
                _exit(4);
            }
            const ssize_t written = ::write(reportFd, &counter, sizeof counter);
            if (written != static_cast<ssize_t>(sizeof counter)) {
                _exit(3);
            }
        }
    }
}

// The highest counter the child reported, or `fallback` when it reported none.
int LastReported(int fd, int fallback) {
    int last = fallback;
    int value = 0;
    while (::read(fd, &value, sizeof value) == static_cast<ssize_t>(sizeof value)) {
        last = value;
    }
    return last;
}

// WR_PREFS_KILLS=1000 runs that many kills with no time limit (the long run recorded in
// docs/RELIABILITY.md); the test command runs the short default.
int KillsWanted(bool& timeLimited) {
    const char* wanted = std::getenv("WR_PREFS_KILLS");
    timeLimited = wanted == nullptr;
    return wanted == nullptr ? 150 : std::max(1, std::atoi(wanted));
}

// Names in the folder that a save of the file or of its backup writes before its rename.
std::vector<std::string> TemporariesIn(const std::filesystem::path& path) {
    std::vector<std::string> found;
    for (const auto& file : std::filesystem::directory_iterator(path.parent_path())) {
        const std::string name = file.path().filename().string();
        if (AtomicFile::IsTemporaryName(path, name) ||
            AtomicFile::IsTemporaryName(FilePreferenceStore::BackupOf(path), name)) {
            found.push_back(name);
        }
    }
    return found;
}

TEST(FilePreferenceStoreCrash, KilledWritersNeverLeaveAPartialFile) {
    ScratchFolder folder;
    const std::filesystem::path path = folder / "prefs.txt";
    std::mt19937 rng(20240611u);  // the moments of the kills only; any spread will do
    std::uniform_int_distribution<int> delayMicros(0, 8000);
    // How many values the writer must report before the delay starts: none puts the kill in
    // start-up too, one or two put it in a later write. Counted in the writer's own progress
    // rather than in time from the fork, which a loaded machine can spend before the first
    // value is on disk.
    std::uniform_int_distribution<int> reportsFirst(0, 2);

    bool timeLimited = true;
    const int killsWanted = KillsWanted(timeLimited);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(4);
    int confirmed = 0;  // the last value known to be on disk
    int kills = 0;
    int leftovers = 0;  // temporary files that killed writers left and start-up removed
    // At least 20 kills and 20 values on disk whatever the clock says: a slow or loaded machine
    // (two cores under the sanitizers, the whole suite running beside) still tries enough
    // moments. Every kill that waits for a report moves the counter on, so both are reached.
    // Past those the time limit keeps the run short.
    constexpr int kMinimumKills = 20;
    constexpr int kMinimumConfirmed = 20;
    const auto more = [&] {
        if (kills < kMinimumKills || confirmed < kMinimumConfirmed) {
            return true;
        }
        if (!timeLimited) {
            return kills < killsWanted;
        }
        return kills < killsWanted && std::chrono::steady_clock::now() < deadline;
    };
    while (more()) {
        int pipeFds[2];
        ASSERT_EQ(::pipe(pipeFds), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(pipeFds[0]);
            WriteForever(path, pipeFds[1]);
        }
        ::close(pipeFds[1]);
        int reported = confirmed;
        const int waitFor = reportsFirst(rng);
        for (int i = 0; i < waitFor; ++i) {
            // Blocks until the writer reports; one that cannot save ends (or its alarm ends it)
            // and the pipe says so.
            ASSERT_EQ(::read(pipeFds[0], &reported, sizeof reported),
                      static_cast<ssize_t>(sizeof reported))
                << "the writer of kill " << kills + 1 << " saved nothing";
        }
        std::this_thread::sleep_for(std::chrono::microseconds(delayMicros(rng)));
        ASSERT_EQ(::kill(child, SIGKILL), 0);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the writer stopped on its own, status " << status;
        ++kills;

        reported = LastReported(pipeFds[0], reported);
        ::close(pipeFds[0]);

        leftovers += static_cast<int>(TemporariesIn(path).size());
        CapturingLogSink log;
        FilePreferenceStore store(path);
        ASSERT_TRUE(log.Lines().empty())
            << "after kill " << kills << ": " << log.Lines().front().text;
        const std::vector<std::string> left = TemporariesIn(path);
        ASSERT_TRUE(left.empty()) << "after kill " << kills << " start-up left " << left.front();
        const int counter = store.GetInt("counter");
        // The write in flight may or may not have landed; nothing else is allowed.
        ASSERT_TRUE(counter == reported || counter == reported + 1)
            << "after kill " << kills << " read " << counter << ", last reported " << reported;
        // The text is set before the counter, so it is the counter's or one ahead.
        const std::string payload = store.GetString("payload");
        if (counter > 0 || !payload.empty()) {
            ASSERT_TRUE(payload == Payload(counter) || payload == Payload(counter + 1))
                << "after kill " << kills << " the payload does not belong to " << counter;
        }
        confirmed = counter;
    }
    std::printf("%d kills, %d values confirmed on disk, %d stale temporary files removed\n", kills,
                confirmed, leftovers);
    EXPECT_GE(kills, std::min(killsWanted, kMinimumKills));
    // Slow disks write fewer values per kill; a handful is enough to have killed mid-write.
    EXPECT_GE(confirmed, kMinimumConfirmed) << "the writers hardly got to write";
}

// Start-up copies a good file to its backup through a temporary file of its own; a start
// killed half-way through that copy must not leave the half-copy for ever.
TEST(FilePreferenceStoreCrash, AStartKilledWhileKeepingTheBackupLeavesNoTemporaryBehind) {
    ScratchFolder folder;
    const std::filesystem::path path = folder / "prefs.txt";
    const std::filesystem::path backup = FilePreferenceStore::BackupOf(path);
    {
        FilePreferenceStore first(path);
        first.SetString("payload", Payload(7));
        ASSERT_TRUE(first.Save());
    }
    {
        FilePreferenceStore second(path);  // backs up the first file
        second.SetString("payload", Payload(8));
        ASSERT_TRUE(second.Save());
    }
    const std::string file = ScratchFolder::ReadFile(path);
    const std::string oldBackup = ScratchFolder::ReadFile(backup);
    ASSERT_NE(file, oldBackup) << "the next start must have a new backup to write";

    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        alarm(20);
        FilePreferenceStore::Options options;
        // Half of the first write goes to the disk, then the process dies as a kill would
        // leave it: the only write of this start is the backup's.
        options.calls.write = [](int fd, const void* data, std::size_t size) {
            const ssize_t half = ::write(fd, data, std::max<std::size_t>(1, size / 2));
            (void)half;
            ::raise(SIGKILL);
            return static_cast<ssize_t>(-1);
        };
        FilePreferenceStore killed(path, options);
        _exit(5);  // no write at all: the backup was never attempted
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "status " << status;
    const std::vector<std::string> left = TemporariesIn(path);
    ASSERT_EQ(left.size(), 1u);
    ASSERT_TRUE(AtomicFile::IsTemporaryName(backup, left[0])) << left[0];
    EXPECT_EQ(ScratchFolder::ReadFile(path), file);
    EXPECT_EQ(ScratchFolder::ReadFile(backup), oldBackup);

    CapturingLogSink log;
    FilePreferenceStore next(path);
    EXPECT_TRUE(log.Lines().empty()) << log.Lines().front().text;
    EXPECT_EQ(TemporariesIn(path), std::vector<std::string>{});
    EXPECT_EQ(next.GetString("payload"), Payload(8));
    EXPECT_EQ(ScratchFolder::ReadFile(path), file);
    EXPECT_EQ(ScratchFolder::ReadFile(backup), file) << "the backup that the killed start meant";
}

}  // namespace

}  // namespace wr
