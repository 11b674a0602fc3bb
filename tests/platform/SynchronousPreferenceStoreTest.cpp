/*
 * Checks a FilePreferenceStore in synchronous mode: when it writes, what it keeps after a failed
 * write and when it tries again. SyncStore supplies options whose hooks count finished writes and
 * can make the disk sync fail on demand. A second store opened on the same path shows what really
 * reached the disk, apart from what the first one holds in memory.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <thread>

#include "platform/core/CapturingLogSink.h"
#include "platform/storage/FilePreferenceStore.h"
#include "support/ScratchFolder.h"

namespace wr {

namespace {

namespace fs = std::filesystem;

// The mode of a build without threads: every change is on the disk when the call returns,
// written on the caller's own thread, and the after-write hook follows each write there.
struct SyncStore {
    ScratchFolder folder;
    fs::path path = folder / "prefs.txt";
    int writes = 0;
    bool diskFails = false;
    std::thread::id hookThread;

    // The hooks capture this, so the SyncStore must outlive the store built from them, which may
    // still write in its destructor.
    FilePreferenceStore::Options Options() {
        FilePreferenceStore::Options options;
        options.synchronous = true;
        options.afterWrite = [this] {
            ++writes;
            hookThread = std::this_thread::get_id();
        };
        options.calls.syncFile = [this](int fd) {
            // Read at each sync, so a test can break and mend the disk while the store is open.
            if (diskFails) {
                errno = EIO;
                return -1;
            }
            return ::fsync(fd);
        };
        return options;
    }
};

TEST(SynchronousPreferenceStore, EachChangeIsOnDiskWhenTheCallReturns) {
    SyncStore s;
    FilePreferenceStore store(s.path, s.Options());
    store.SetInt("Jelly", 5);
    EXPECT_EQ(FilePreferenceStore(s.path).GetInt("Jelly"), 5);
    EXPECT_EQ(s.writes, 1);
    EXPECT_EQ(s.hookThread, std::this_thread::get_id());

    store.SetString("scoreString", "10,1");
    store.SetInt("Jelly", 5);  // no change, no write
    EXPECT_EQ(s.writes, 2);
    store.DeleteKey("Jelly");
    EXPECT_EQ(s.writes, 3);
    FilePreferenceStore reopened(s.path);
    EXPECT_FALSE(reopened.HasKey("Jelly"));
    EXPECT_EQ(reopened.GetString("scoreString"), "10,1");
    EXPECT_TRUE(store.Save());
    EXPECT_EQ(s.writes, 3) << "nothing was left to write";
}

TEST(SynchronousPreferenceStore, FailedWriteIsRetriedBySaveAndLogsOnce) {
    SyncStore s;
    FilePreferenceStore store(s.path, s.Options());
    store.SetInt("Jelly", 5);
    s.diskFails = true;
    CapturingLogSink log;
    store.SetInt("Jelly", 6);
    store.SetInt("Jelly", 7);
    EXPECT_FALSE(store.Save());
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
    // Memory holds the new value while the file still has 5, the last one written. The write count
    // stays at 1 because the hook does not follow a failed write.
    EXPECT_EQ(store.GetInt("Jelly"), 7);
    EXPECT_EQ(FilePreferenceStore(s.path).GetInt("Jelly"), 5);
    EXPECT_EQ(s.writes, 1);

    s.diskFails = false;
    EXPECT_TRUE(store.Save());
    EXPECT_EQ(FilePreferenceStore(s.path).GetInt("Jelly"), 7);
    EXPECT_EQ(s.writes, 2);
}

TEST(SynchronousPreferenceStore, ChangesLeftAfterAFailureAreWrittenAtTheEnd) {
    SyncStore s;
    {
        FilePreferenceStore store(s.path, s.Options());
        s.diskFails = true;
        CapturingLogSink log;
        store.SetInt("Jelly", 9);
        // Mended before the block ends, so the write made by the store's destructor goes through.
        s.diskFails = false;
    }
    EXPECT_EQ(FilePreferenceStore(s.path).GetInt("Jelly"), 9);
}

}  // namespace

}  // namespace wr
