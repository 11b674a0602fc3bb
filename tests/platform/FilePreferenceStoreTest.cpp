/*
 * Runs a file-backed key and value store against real files in a scratch folder and checks what
 * comes back, what lies on disk and what was logged. The usual path is to set values through one
 * store, let Save, the writer thread or the end of the scope put them on disk, then open another
 * store on the same path and compare. Damage is made by editing the bytes of a well-formed file
 * before a store opens it. A log sink is created or cleared just before the phase it observes, so
 * that its counts belong to that phase.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <climits>
#include <filesystem>
#include <thread>

#include "platform/core/CapturingLogSink.h"
#include "platform/storage/AtomicFile.h"
#include "platform/storage/FilePreferenceStore.h"
#include "platform/storage/PreferenceFileFormat.h"
#include "support/ScratchFolder.h"

namespace wr {

namespace {

using Entry = PreferenceStore::Entry;
using Kind = PreferenceStore::Kind;

namespace fs = std::filesystem;

// Info lines are left out, so a test that also finds exactly one line in the log knows that line
// to be a warning or an error.
int Problems(const CapturingLogSink& log) {
    return log.Count(LogLevel::Warning) + log.Count(LogLevel::Error);
}

// A file exactly as the store writes it, for damaging.
std::string GoodFile() {
    // The entries are in key order and later cuts rely on it: scoreString comes last, so a cut
    // before it removes one entry and the end line.
    return PreferenceFileFormat::Encode({
        {"IsBGMOn", Kind::Int, 0, ""},
        {"Jelly", Kind::Int, 1234, ""},
        {"scoreString", Kind::Text, 0, "450,5,120,3,80,1"},
    });
}

TEST(FilePreferenceStore, AwkwardKeysAndValuesSurviveAReopen) {
    ScratchFolder folder;
    const fs::path path = folder / "prefs.txt";
    // Text that could be mistaken for the format's own tabs, newlines, backslashes or end line has
    // to come back unchanged. The length 12 of the control value takes in the literal's own
    // terminator: eleven written characters and one more, so the text holds a NUL in the middle
    // and another at the end.
    const std::vector<Entry> written = {
        {"", Kind::Text, 0, "empty key"},
        {"a\nb", Kind::Text, 0, "key with a newline"},
        {"back\\slash\\", Kind::Text, 0, "\\n is not a newline\\"},
        {"carriage", Kind::Text, 0, "line\r\nnext\r"},
        {"control", Kind::Text, 0, std::string("nul\0bell\x07\x1f\x7f", 12)},
        {"empty", Kind::Text, 0, ""},
        {"fake end line", Kind::Text, 0, "\nend\t0\t00000000\n"},
        {"int max", Kind::Int, INT_MAX, ""},
        {"int min", Kind::Int, INT_MIN, ""},
        {"long", Kind::Text, 0, std::string(200000, 'x')},
        {"looks like a number", Kind::Text, 0, "42"},
        {"spaces", Kind::Text, 0, "  padded  "},
        {"tab\tkey", Kind::Text, 0, "\t\ttabs\t"},
        {"zero", Kind::Int, 0, ""},
        {"\xea\xb3\xa0\xec\x96\x91\xec\x9d\xb4", Kind::Text, 0,
         "\xed\x95\x9c\xea\xb5\xad\xec\x96\xb4 \xf0\x9f\x90\xb1"},  // Hangul key, emoji text
        {"\xff\xfe not UTF-8", Kind::Text, 0, "\xc3\x28\xa0"},
    };
    CapturingLogSink log;
    {
        // The scope ends this store before the second one opens the file.
        FilePreferenceStore store(path);
        for (const Entry& entry : written) {
            if (entry.kind == Kind::Int) {
                store.SetInt(entry.key, entry.intValue);
            } else {
                store.SetString(entry.key, entry.text);
            }
        }
        EXPECT_TRUE(store.Save());
    }
    FilePreferenceStore reopened(path);
    std::vector<Entry> expected = written;
    // Entries() is expected in key order. std::string compares bytes as unsigned, so the keys
    // starting with 0xEA and 0xFF sort after the ASCII ones, and the empty key sorts first.
    std::sort(expected.begin(), expected.end(),
              [](const Entry& a, const Entry& b) { return a.key < b.key; });
    EXPECT_EQ(reopened.Entries(), expected);
    EXPECT_TRUE(log.Lines().empty());
}

TEST(FilePreferenceStore, ChangesReachTheDiskWithoutSave) {
    ScratchFolder folder;
    const fs::path path = folder / "prefs.txt";
    FilePreferenceStore store(path);
    store.SetInt("Jelly", 5);
    store.SetString("Language", "Korean");
    store.DeleteKey("Language");
    // The writer thread gets there on its own; the game only waits for it when it quits.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // Each pass opens a new store on the file, so the 5 can only have come from disk. The deadline
    // turns a writer that never runs into a failed expectation below instead of a test that hangs.
    while (FilePreferenceStore(path).GetInt("Jelly") != 5 &&
           std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    FilePreferenceStore other(path);
    EXPECT_EQ(other.GetInt("Jelly"), 5);
    EXPECT_FALSE(other.HasKey("Language"));
}

TEST(FilePreferenceStore, MissingFileIsEmptyWithoutALogLineAndFoldersAreMade) {
    ScratchFolder folder;
    // Neither data nor whisker-rain exists yet, so the constructor has to make two levels of
    // folder, and it has to do so before any value is set.
    const fs::path path = folder / "data" / "whisker-rain" / "prefs.txt";
    CapturingLogSink log;
    FilePreferenceStore store(path);
    EXPECT_TRUE(store.Entries().empty());
    EXPECT_TRUE(log.Lines().empty());
    EXPECT_TRUE(fs::is_directory(path.parent_path()));
    EXPECT_FALSE(fs::exists(path)) << "nothing to keep yet, so nothing is written";
    store.SetInt("IsTutoralClear", 1);
    EXPECT_TRUE(store.Save());
    EXPECT_EQ(FilePreferenceStore(path).GetInt("IsTutoralClear"), 1);
}

struct DamagedCase {
    // Becomes the last part of the test's name, so it has to be unique and made of letters, digits
    // or underscores, as GoogleTest requires.
    const char* name;
    std::string contents;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name in failures in
// place of its raw bytes.
void PrintTo(const DamagedCase& damaged, std::ostream* os) {
    *os << damaged.name;
}

// Replaces just the first byte of the first match: near "1234" with replacement '9' gives 9234.
// The text has to contain near, because find would otherwise return npos and the index would be
// out of range.
std::string WithByteChanged(std::string text, std::string_view near, char replacement) {
    text[text.find(near)] = replacement;
    return text;
}

std::vector<DamagedCase> DamagedCases() {
    const std::string good = GoodFile();
    std::string blob;
    for (int i = 0; i < 4096; ++i) {
        // A fixed formula gives the same bytes on every run. Since 7919 is odd, 256 consecutive
        // values of i give each byte value once: i = 0 gives 13, i = 1 gives 7932 & 0xFF = 252.
        blob += static_cast<char>((i * 7919 + 13) & 0xFF);
    }
    const std::string header = "whisker-rain-prefs\t1\n";
    const std::string body = header + "int\tJelly\t5\n";
    // The body has one entry and the end line says two, but the checksum is computed over that
    // very body, so the count is what has to give the file away.
    const std::string badCount = body + "end\t2\t" + [&] {
        char hex[9];
        std::snprintf(hex, sizeof hex, "%08x", PreferenceFileFormat::Crc32(body));
        return std::string(hex);
    }() + "\n";
    // An empty file counts as damaged, unlike a missing one. CutInTheEndLine loses the newline and
    // the last two checksum digits. JunkAfterEndLine is a whole good file with one more entry
    // behind it, which must spoil the file rather than be ignored or applied.
    return {
        {"Empty", ""},
        {"CutInTheMiddle", good.substr(0, good.size() / 2)},
        {"CutAtALineEnd", good.substr(0, good.find("scoreString") - 5)},
        {"CutInTheEndLine", good.substr(0, good.size() - 3)},
        {"Garbage", "hello, world\nthis is not a preference file\n"},
        {"BinaryBlob", blob},
        {"ValueAlteredSoChecksumIsWrong", WithByteChanged(good, "1234", '9')},
        {"UppercaseChecksum", good.substr(0, good.rfind('\t') + 1) + "ABCDEF12\n"},
        {"JunkAfterEndLine", good + "int\tJelly\t999999\n"},
        {"CountDisagreesWithChecksummedBody", badCount},
        {"FutureVersion", "whisker-rain-prefs\t2\nend\t0\t00000000\n"},
        {"NulBytes", std::string(512, '\0')},
    };
}

class DamagedFile : public ::testing::TestWithParam<DamagedCase> {};

TEST_P(DamagedFile, ReadsAsDefaultsWithOneLogLineAndIsKeptAside) {
    ScratchFolder folder;
    const fs::path path = folder / "prefs.txt";
    const fs::path aside = folder / "prefs.txt.damaged";
    ScratchFolder::WriteFile(path, GetParam().contents);

    CapturingLogSink log;
    FilePreferenceStore store(path);
    EXPECT_TRUE(store.Entries().empty());
    // No case gives Jelly the value 77, so getting it back shows that the default was used and
    // nothing leaked out of the damaged file.
    EXPECT_EQ(store.GetInt("Jelly", 77), 77);
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(Problems(log), 1);
    EXPECT_TRUE(log.Contains(path.string()));
    EXPECT_TRUE(log.Contains(aside.string()));

    ASSERT_TRUE(fs::exists(aside));
    EXPECT_EQ(ScratchFolder::ReadFile(aside), GetParam().contents);

    // Playing on writes a fresh file and leaves the damaged copy alone.
    store.SetInt("Jelly", 3);
    EXPECT_TRUE(store.Save());
    // Cleared so that the check after reopening counts only what reading the fresh file logs.
    log.Clear();
    EXPECT_EQ(FilePreferenceStore(path).GetInt("Jelly"), 3);
    EXPECT_TRUE(log.Lines().empty());
    EXPECT_EQ(ScratchFolder::ReadFile(aside), GetParam().contents);
}

INSTANTIATE_TEST_SUITE_P(Contents, DamagedFile, ::testing::ValuesIn(DamagedCases()),
                         [](const ::testing::TestParamInfo<DamagedCase>& param) {
                             return std::string(param.param.name);
                         });

// Each good read keeps a copy beside the file; a file damaged after it (here: one changed
// byte) is moved aside as before, and the store goes back to that copy, writes it as the file
// again and says so once.
TEST(FilePreferenceStore, ADamagedFileFallsBackToTheLastGoodCopy) {
    ScratchFolder folder;
    const fs::path path = folder / "prefs.txt";
    const fs::path backup = FilePreferenceStore::BackupOf(path);
    {
        // Save is not called: the end of the scope has to bring these three values to disk,
        // because the next store reads them from there.
        FilePreferenceStore store(path);
        store.SetInt("Jelly", 4322);
        store.SetString("scoreString", "450,5,120,3");
        store.SetInt("IsTutoralClear", 1);
    }
    EXPECT_FALSE(fs::exists(backup)) << "only a file that was read is backed up";
    { FilePreferenceStore store(path); }
    // The store just opened and closed set nothing, so reading a good file is enough to make the
    // backup.
    ASSERT_TRUE(fs::exists(backup));
    const std::string good = ScratchFolder::ReadFile(path);
    EXPECT_EQ(ScratchFolder::ReadFile(backup), good);

    std::string damaged = good;
    // Turns 4322 into 9322, still a well-formed number, so the entry line alone looks fine and the
    // checksum has to reveal the change.
    damaged[damaged.find("4322")] = '9';
    ScratchFolder::WriteFile(path, damaged);
    {
        CapturingLogSink log;
        FilePreferenceStore store(path);
        EXPECT_EQ(store.GetInt("Jelly"), 4322);
        EXPECT_EQ(store.GetString("scoreString"), "450,5,120,3");
        EXPECT_EQ(store.GetInt("IsTutoralClear"), 1);
        ASSERT_EQ(log.Lines().size(), 1u);
        EXPECT_EQ(log.Count(LogLevel::Warning, "went back to the last good copy"), 1);
        EXPECT_TRUE(log.Contains(backup.string()));
        EXPECT_TRUE(store.Save());
    }
    EXPECT_EQ(ScratchFolder::ReadFile(folder / "prefs.txt.damaged"), damaged);
    CapturingLogSink log;
    EXPECT_EQ(FilePreferenceStore(path).GetInt("Jelly"), 4322) << "written back as the file";
    EXPECT_TRUE(log.Lines().empty());

    // A damaged backup too: defaults, and the line says both.
    ScratchFolder::WriteFile(path, damaged);
    ScratchFolder::WriteFile(backup, damaged);
    log.Clear();
    FilePreferenceStore store(path);
    // Both copies now say 9322 under a checksum that no longer fits. The default of -1 shows that
    // neither was used.
    EXPECT_EQ(store.GetInt("Jelly", -1), -1);
    EXPECT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Count(LogLevel::Warning, "the backup"), 1);
}

TEST(FilePreferenceStore, EveryCutAndEveryAlteredByteOfAFileIsDetected) {
    const std::string good = GoodFile();
    std::string reason;
    // Without this the loops below would prove nothing, since a decoder that rejects everything
    // would pass them.
    ASSERT_TRUE(PreferenceFileFormat::Decode(good, reason).has_value()) << reason;
    // The longest cut lacks just the last byte of the file, and even that has to be rejected.
    for (std::size_t length = 0; length < good.size(); ++length) {
        EXPECT_FALSE(PreferenceFileFormat::Decode(good.substr(0, length), reason).has_value())
            << "cut to " << length << " bytes";
    }
    for (std::size_t i = 0; i < good.size(); ++i) {
        // The masks flip the lowest bit, the ASCII letter-case bit and the top bit. With 0x01 a
        // '4' becomes '5'. With 0x20 an 'a' in the checksum would become 'A', the same number to a
        // parser that ignores case, so the decoder has to insist on lowercase digits.
        for (int mask : {0x01, 0x20, 0x80}) {
            std::string altered = good;
            altered[i] = static_cast<char>(static_cast<unsigned char>(altered[i]) ^ mask);
            EXPECT_FALSE(PreferenceFileFormat::Decode(altered, reason).has_value())
                << "byte " << i << " xor " << int(mask);
        }
    }
}

TEST(FilePreferenceStore, ASecondDamagedFileDoesNotReplaceTheFirstCopy) {
    ScratchFolder folder;
    const fs::path path = folder / "prefs.txt";
    ScratchFolder::WriteFile(path, "first damage");
    { FilePreferenceStore store(path); }
    ScratchFolder::WriteFile(path, "second damage");
    // Created after the first store is gone, so it counts only what the second file causes.
    CapturingLogSink log;
    { FilePreferenceStore store(path); }
    EXPECT_EQ(Problems(log), 1);
    EXPECT_EQ(ScratchFolder::ReadFile(folder / "prefs.txt.damaged"), "first damage");
    EXPECT_EQ(ScratchFolder::ReadFile(folder / "prefs.txt.damaged.2"), "second damage");
}

// Tests run as root, so a read-only folder would still be writable; a folder path that runs
// through a regular file can never be written.
TEST(FilePreferenceStore, WriteFailureLogsOneErrorKeepsValuesAndRetriesLater) {
    ScratchFolder folder;
    const fs::path blocker = folder / "blocker";
    ScratchFolder::WriteFile(blocker, "a file where the folder should be");
    const fs::path path = blocker / "prefs.txt";

    CapturingLogSink log;
    FilePreferenceStore store(path);
    // The constructor cannot make the folder and says so at once. That line is then cleared so
    // that the failed write is counted by itself.
    EXPECT_EQ(log.Count(LogLevel::Error, "folder"), 1);
    log.Clear();

    store.SetInt("Jelly", 5);
    EXPECT_FALSE(store.Save());
    // One line however many attempts were made: the writer thread may have tried on its own
    // besides Save.
    EXPECT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Count(LogLevel::Error, path.string()), 1);
    EXPECT_EQ(store.GetInt("Jelly"), 5);
    // Every later try fails the same way and is not logged again.
    store.SetString("scoreString", "10,1");
    EXPECT_FALSE(store.Save());
    EXPECT_FALSE(store.Save());
    EXPECT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(store.GetString("scoreString"), "10,1");

    // Once the disk can be written again, nothing set meanwhile is lost.
    fs::remove(blocker);
    fs::create_directory(blocker);
    log.Clear();
    EXPECT_TRUE(store.Save());
    EXPECT_EQ(log.Count(LogLevel::Info, "again"), 1);
    EXPECT_EQ(Problems(log), 0);
    FilePreferenceStore reopened(path);
    EXPECT_EQ(reopened.GetInt("Jelly"), 5);
    EXPECT_EQ(reopened.GetString("scoreString"), "10,1");
}

TEST(FilePreferenceStore, FailedWriteLeavesThePreviousFileWhole) {
    ScratchFolder folder;
    const fs::path path = folder / "prefs.txt";
    // Atomic because the store may call syncFile from its writer thread while the test flips the
    // flag. Declared before the store, so it is still alive while the store is being destroyed.
    std::atomic<bool> diskFails = false;
    FilePreferenceStore::Options options;
    options.calls.syncFile = [&diskFails](int fd) {
        if (diskFails) {
            // Follows fsync's contract: -1, with the reason in errno.
            errno = EIO;
            return -1;
        }
        return ::fsync(fd);
    };
    FilePreferenceStore store(path, options);
    store.SetInt("Jelly", 5);
    ASSERT_TRUE(store.Save());
    const std::string before = ScratchFolder::ReadFile(path);

    // Set only after a good save, so that there is a previous file to protect.
    diskFails = true;
    CapturingLogSink log;
    store.SetInt("Jelly", 6);
    EXPECT_FALSE(store.Save());
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
    // Memory and disk now differ: the store answers 6, the file still holds the old bytes, and a
    // second store with the default calls reads 5 from them.
    EXPECT_EQ(store.GetInt("Jelly"), 6);
    EXPECT_EQ(ScratchFolder::ReadFile(path), before);
    EXPECT_EQ(FilePreferenceStore(path).GetInt("Jelly"), 5);
    for (const auto& file : fs::directory_iterator(folder.Path())) {
        EXPECT_FALSE(AtomicFile::IsTemporaryName(path, file.path().filename().string()))
            << file.path() << " left behind";
    }
}

}  // namespace

}  // namespace wr
