/*
 * Puts FilePreferenceStore through odd paths, links, oversized values, competing writers and a
 * failing disk, with real files in a scratch folder. Many results are read back by OnDisk and
 * IntOnDisk, which decode the file without a store, so a value that lives only in memory cannot
 * pass as saved. Disk faults and delays come from replacing single system calls in the store's
 * Options. Tests that need separate processes, or that might block, fork; such children report
 * through a pipe or their exit status, because a gtest failure recorded in a child does not reach
 * the parent.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <climits>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/CapturingLogSink.h"
#include "platform/headless/HeadlessEngine.h"
#include "platform/storage/AtomicFile.h"
#include "platform/storage/FileLock.h"
#include "platform/storage/FilePreferenceStore.h"
#include "platform/storage/PreferenceFileFormat.h"
#include "support/ScratchFolder.h"

namespace wr {

namespace {

namespace fs = std::filesystem;
using Entry = PreferenceStore::Entry;
using Kind = PreferenceStore::Kind;

// What the file itself holds, read past the store; nothing when it is missing or damaged.
std::optional<std::vector<Entry>> OnDisk(const fs::path& path) {
    // Decode wants a place for its reason; it is dropped here, since callers only ask whether the
    // file could be decoded.
    std::string reason;
    return PreferenceFileFormat::Decode(ScratchFolder::ReadFile(path), reason);
}

// An undecodable file, an absent key and a key of another kind all give nothing. Comparing that
// with a number is false, so a test fails in each of these cases.
std::optional<int> IntOnDisk(const fs::path& path, std::string_view key) {
    const auto entries = OnDisk(path);
    if (!entries) {
        return std::nullopt;
    }
    for (const Entry& entry : *entries) {
        if (entry.key == key && entry.kind == Kind::Int) {
            return entry.intValue;
        }
    }
    return std::nullopt;
}

// Finds the temporary files that belong to `path`, by AtomicFile's own rule for their names. Only
// the folder of `path` is searched, so a test with a link has to ask for the link and for its
// target.
std::vector<std::string> TemporariesBeside(const fs::path& path) {
    std::vector<std::string> found;
    for (const auto& file : fs::directory_iterator(path.parent_path())) {
        if (AtomicFile::IsTemporaryName(path, file.path().filename().string())) {
            found.push_back(file.path().filename().string());
        }
    }
    return found;
}

// Every name in a folder with its type and inode, to show that nothing was renamed, replaced
// or added.
std::map<std::string, std::pair<unsigned, unsigned long>> Listing(const fs::path& folder) {
    // Sorted by name, so two listings compare equal whatever order the folder is read in.
    std::map<std::string, std::pair<unsigned, unsigned long>> listing;
    for (const auto& file : fs::directory_iterator(folder)) {
        struct stat info {};
        ::lstat(file.path().c_str(), &info);
        // lstat describes a link itself and not the file it leads to, so a link replaced by a
        // regular file shows as another mode and inode. The mode includes the permission bits.
        listing[file.path().filename().string()] = {info.st_mode, info.st_ino};
    }
    return listing;
}

// Runs `check` in a child process that is killed after ten seconds, so that a store that
// blocks (on a FIFO, say) fails the test instead of hanging it. The child reports what went
// wrong as text; empty means all went well.
std::string InChild(const std::function<std::string()>& check, bool asNobody = false) {
    int pipeFds[2];
    if (::pipe(pipeFds) != 0) {
        return "no pipe";
    }
    // The child works on a copy of the memory, including what `check` captured by reference.
    // Nothing it changes there is seen by the parent, only files and the text in the pipe.
    const pid_t child = ::fork();
    if (child < 0) {
        return "no fork";
    }
    if (child == 0) {
        ::close(pipeFds[0]);
        // The default action of SIGALRM ends the process, even one stuck in a blocking open or
        // read, and the parent sees the signal in the status.
        alarm(10);
        std::string failure;
        // Tests run as root, who can read any file: an unreadable file needs another user.
        if (asNobody && ::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) {
            // The group is changed first, because after giving up the root user the process would
            // no longer be allowed to change it.
            failure = "could not become nobody";
        }
        if (failure.empty()) {
            failure = check();
        }
        const ssize_t written = ::write(pipeFds[1], failure.data(), failure.size());
        // _exit runs no exit handlers and flushes no stdio buffers. Those were copied from the
        // parent by the fork, and gtest's output would otherwise appear twice.
        _exit(written == static_cast<ssize_t>(failure.size()) ? 0 : 1);
    }
    ::close(pipeFds[1]);
    std::string failure;
    char buffer[512];
    ssize_t n = 0;
    // Reading ends at end of file, which comes only when no write end is open any more. That is
    // why the parent closes its own copy before this loop; otherwise it would wait here forever.
    while ((n = ::read(pipeFds[0], buffer, sizeof buffer)) > 0) {
        failure.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(pipeFds[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    // Asked before the text is used: a child that was killed has usually written nothing, and an
    // empty text would count as success.
    if (WIFSIGNALED(status)) {
        return "the store blocked or crashed (signal " + std::to_string(WTERMSIG(status)) + ")";
    }
    return failure;
}

// ---- paths that are no regular file ----

struct OddPath {
    const char* name;
    // Puts the obstacle at `path`. It runs in the parent, before the child and its possible change
    // of user, so it has the parent's rights.
    std::function<void(const fs::path& path)> make;
    // For obstacles that root would simply pass.
    bool asNobody = false;
};

// gtest finds this overload by the argument's type and prints the name where it would otherwise
// dump the bytes of the struct.
void PrintTo(const OddPath& odd, std::ostream* os) {
    *os << odd.name;
}

std::vector<OddPath> OddPaths() {
    return {
        {"Folder",
         [](const fs::path& path) {
             fs::create_directory(path);
             ScratchFolder::WriteFile(path / "inside", "someone's file");
         }},
        {"Device",
         [](const fs::path& path) {
             // A device node of our own (the null device's numbers) where that is allowed, a
             // link to the real one elsewhere; either way no real device is at risk.
             if (::mknod(path.c_str(), S_IFCHR | 0666, makedev(1, 3)) != 0) {
                 fs::create_symlink("/dev/null", path);
             }
         }},
        {"Fifo", [](const fs::path& path) { ::mkfifo(path.c_str(), 0644); }},
        {"UnreadableFile",
         [](const fs::path& path) {
             // A valid file with Jelly set to 9, so that an empty store can only mean the file was
             // not read, and not that its content was bad.
             ScratchFolder::WriteFile(path,
                                      PreferenceFileFormat::Encode({{"Jelly", Kind::Int, 9, ""}}));
             // Comes after the writing, since from here on the owner is shut out too, unless it is
             // root.
             fs::permissions(path, fs::perms::none);
         },
         true},
        {"SymlinkLoop",
         [](const fs::path& path) {
             // prefs.txt leads to prefs.txt.other and that one back to prefs.txt, so following the
             // links never reaches a file.
             fs::create_symlink(path.filename().string() + ".other", path);
             fs::create_symlink(path.filename(), path.string() + ".other");
         }},
        {"LinkToAFolder",
         [](const fs::path& path) {
             fs::create_directory(path.string() + ".real");
             // A relative target is looked up from the link's own folder, so the bare file name is
             // enough.
             fs::create_symlink(path.filename().string() + ".real", path);
         }},
    };
}

class NotARegularFile : public ::testing::TestWithParam<OddPath> {};

// Makes one obstacle, lists the folder, runs a store on the path in a child and lists the folder
// again. The store has to stay usable: it starts empty, names the path in its problem, keeps new
// values in memory and admits that Save() failed.
TEST_P(NotARegularFile, IsNeverTouchedAndTheStoreKeepsItsValuesInMemory) {
    ScratchFolder folder;
    // The child may run as another user, who needs to enter this folder and list it. Without these
    // rights every path in it would fail for the wrong reason.
    fs::permissions(folder.Path(), fs::perms::owner_all | fs::perms::group_exec |
                                       fs::perms::others_exec | fs::perms::others_read);
    const fs::path path = folder / "prefs.txt";
    GetParam().make(path);
    const auto before = Listing(folder.Path());

    // The checks return text and use no EXPECT, and the first one that fails ends the child's
    // work.
    const std::string failure = InChild(
        [&]() -> std::string {
            CapturingLogSink log;
            FilePreferenceStore store(path);
            if (store.Problem().empty() ||
                store.Problem().find(path.string()) == std::string::npos) {
                return "Problem() does not name the path: '" + store.Problem() + "'";
            }
            if (!store.Entries().empty()) {
                return "read entries from it";
            }
            store.SetInt("Jelly", 5);
            if (store.GetInt("Jelly") != 5) {
                return "the value was not kept in memory";
            }
            if (store.Save()) {
                return "Save() claimed success";
            }
            // A second change and save meet the same obstacle, and must not add a second line to
            // the log.
            store.SetInt("Jelly", 6);
            store.Save();
            if (log.Lines().size() != 1 || log.Count(LogLevel::Error, path.string()) != 1) {
                std::string lines;
                for (const auto& line : log.Lines()) {
                    lines += "\n  " + line.text;
                }
                return "expected one error naming the path, got:" + lines;
            }
            return {};
        },
        GetParam().asNobody);
    EXPECT_EQ(failure, "");
    // Type, permissions and inode of each name must match, so even swapping the obstacle for a
    // look-alike would be noticed.
    EXPECT_EQ(Listing(folder.Path()), before) << "something was renamed, replaced or added";
}

INSTANTIATE_TEST_SUITE_P(Paths, NotARegularFile, ::testing::ValuesIn(OddPaths()),
                         [](const ::testing::TestParamInfo<OddPath>& param) {
                             // The name becomes part of the test's name, so it has to be unique
                             // and made of letters, digits or underscores only.
                             return std::string(param.param.name);
                         });

// ---- links ----

struct LinkSetup {
    // Serves as the test name as well, under the same limits as the names in OddPath.
    const char* name;
    // Makes the link at `link` and returns the file it leads to.
    std::function<fs::path(const ScratchFolder& folder, const fs::path& link)> make;
};

void PrintTo(const LinkSetup& setup, std::ostream* os) {
    *os << setup.name;
}

class LinkedFile : public ::testing::TestWithParam<LinkSetup> {};

// Each setup leaves Kept = 1 in the target before the store opens. The test can thus tell a save
// that merges into the target from one that replaces it with the store's own values.
TEST_P(LinkedFile, IsWrittenThroughAndTheLinkStaysALink) {
    ScratchFolder folder;
    const fs::path link = folder / "prefs.txt";
    const fs::path target = GetParam().make(folder, link);
    // The text in the link, not the place it resolves to. Comparing it later catches a link that
    // was made anew with a different path to the same file.
    const fs::path linkText = fs::read_symlink(link);
    CapturingLogSink log;
    {
        // The store ends with this block, so the checks also cover what its destructor leaves
        // behind.
        FilePreferenceStore store(link);
        store.SetInt("Jelly", 7);
        ASSERT_TRUE(store.Save());
    }
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(fs::read_symlink(link), linkText);
    EXPECT_EQ(IntOnDisk(target, "Jelly"), 7);
    EXPECT_EQ(IntOnDisk(target, "Kept"), 1) << "a key already in the target was lost";
    EXPECT_EQ(FilePreferenceStore(link).GetInt("Jelly"), 7);
    // The link and its target may lie in different folders, and a leftover could be in either.
    EXPECT_TRUE(TemporariesBeside(target).empty());
    EXPECT_TRUE(TemporariesBeside(link).empty());
    // The message after << is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(log.Lines().empty()) << log.Lines().front().text;
}

// Makes the parent folder first, because one setup puts the target in a folder that does not exist
// yet. The path is handed back so that a setup can return it directly.
fs::path WithKeptKey(const fs::path& file) {
    fs::create_directories(file.parent_path());
    ScratchFolder::WriteFile(file, PreferenceFileFormat::Encode({{"Kept", Kind::Int, 1, ""}}));
    return file;
}

INSTANTIATE_TEST_SUITE_P(
    Links, LinkedFile,
    ::testing::Values(LinkSetup{"RelativeLinkBeside",
                                [](const ScratchFolder& folder, const fs::path& link) {
                                    // A link may be made before its target exists.
                                    fs::create_symlink("real.txt", link);
                                    return WithKeptKey(folder / "real.txt");
                                }},
                      LinkSetup{"AbsoluteLinkIntoAnotherFolder",
                                [](const ScratchFolder& folder, const fs::path& link) {
                                    const fs::path target =
                                        WithKeptKey(folder / "elsewhere" / "real.txt");
                                    fs::create_symlink(target, link);
                                    return target;
                                }},
                      LinkSetup{"ChainOfTwoLinks",
                                [](const ScratchFolder& folder, const fs::path& link) {
                                    fs::create_directory(folder / "sub");
                                    // The second link lies in sub, so its "../real.txt" leads back
                                    // to the scratch folder. Resolving it from the first link's
                                    // folder instead would end one level too high.
                                    fs::create_symlink("sub/middle.txt", link);
                                    fs::create_symlink("../real.txt",
                                                       folder / "sub" / "middle.txt");
                                    return WithKeptKey(folder / "real.txt");
                                }}),
    [](const ::testing::TestParamInfo<LinkSetup>& param) { return std::string(param.param.name); });

// Uses one link in two stages: first its target does not exist, then the target holds text that
// does not decode. In both, the link must survive and the next save must arrive at the target.
TEST(LinkedFile, ADanglingLinkGetsItsTargetAndADamagedTargetIsMovedAsideBesideIt) {
    ScratchFolder folder;
    const fs::path link = folder / "prefs.txt";
    const fs::path target = folder / "real.txt";
    fs::create_symlink("real.txt", link);
    {
        FilePreferenceStore store(link);
        store.SetInt("Jelly", 3);
        ASSERT_TRUE(store.Save());
    }
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(IntOnDisk(target, "Jelly"), 3);

    ScratchFolder::WriteFile(target, "not a preference file\n");
    // Starts only now, so the warning counted below belongs to the damaged target and not to the
    // first store.
    CapturingLogSink log;
    FilePreferenceStore store(link);
    EXPECT_EQ(log.Count(LogLevel::Warning, "damaged"), 1);
    // The old bytes are kept unchanged, under the target's name plus ".damaged" and not under the
    // link's name.
    EXPECT_EQ(ScratchFolder::ReadFile(folder / "real.txt.damaged"), "not a preference file\n");
    EXPECT_TRUE(fs::is_symlink(link));
    // The target's name is free after the move, so this save has to create the file again through
    // the link.
    store.SetInt("Jelly", 4);
    ASSERT_TRUE(store.Save());
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(IntOnDisk(target, "Jelly"), 4);
}

// ---- one size limit ----

TEST(PreferenceFileLimit, SizesAreWhatEncodeWrites) {
    // Chosen for lengths that are easy to get wrong: an empty key with an empty text, control
    // characters and a backslash, INT32_MIN with its 11 characters, and a single digit.
    const std::vector<Entry> entries = {
        {"", Kind::Text, 0, ""},
        {"tab\tand\nnewline\\", Kind::Text, 0, std::string("\x01\x7f\r\xff", 4)},
        {"min", Kind::Int, INT32_MIN, ""},
        {"zero", Kind::Int, 0, ""},
    };
    std::size_t lines = 0;
    // Grows the list by one entry a round, while `lines` holds the summed size of the entries
    // already in it. The bound is inclusive, so the first round measures an empty file and the
    // last one all entries.
    for (std::size_t count = 0; count <= entries.size(); ++count) {
        const std::vector<Entry> some(entries.begin(),
                                      entries.begin() + static_cast<std::ptrdiff_t>(count));
        // The sizes must be equal, not merely close: a prediction that is too small would let a
        // file pass the limit, and one that is too large would refuse values that fit.
        EXPECT_EQ(PreferenceFileFormat::FileSize(lines, count),
                  PreferenceFileFormat::Encode(some).size());
        if (count < entries.size()) {
            const Entry& entry = entries[count];
            lines += entry.kind == Kind::Int
                         ? PreferenceFileFormat::IntLineSize(entry.key, entry.intValue)
                         : PreferenceFileFormat::TextLineSize(entry.key, entry.text);
        }
    }
}

TEST(PreferenceFileLimit, AChangeThatWouldOutgrowTheReaderIsRefusedAndTheStoredValuesStay) {
    ScratchFolder folder;
    const fs::path path = folder / "prefs.txt";
    // Three of these make 15 MiB, which is allowed; a fourth makes 20 MiB, which is not.
    const std::string big(5u * 1024u * 1024u, 'x');
    CapturingLogSink log;
    {
        FilePreferenceStore store(path);
        store.SetInt("Jelly", 12);
        for (int i = 0; i < 3; ++i) {
            store.SetString("big" + std::to_string(i), big);
        }
        ASSERT_TRUE(store.Save());
        EXPECT_TRUE(log.Lines().empty());

        store.SetString("big3", big);  // a fourth would make 20 MB
        EXPECT_EQ(log.Count(LogLevel::Error, "limit"), 1);
        EXPECT_FALSE(store.HasKey("big3"));
        store.SetString("big0", big + big);  // growing a stored value is refused the same way
        EXPECT_EQ(log.Count(LogLevel::Error, "limit"), 2);
        // With the doubled value the total would again be 20 MiB, 10 + 5 + 5. The refusal must
        // leave the old value in place, neither cut short nor removed.
        EXPECT_EQ(store.GetString("big0"), big);
        EXPECT_FALSE(store.Save()) << "a refused change must fail the save that follows";
        EXPECT_TRUE(store.Save()) << "and only that one";
        store.SetString("small", "still fits");
        EXPECT_TRUE(store.Save());
    }
    EXPECT_LE(fs::file_size(path), FilePreferenceStore::kMaxFileBytes);
    // Drops the errors from the refused changes, so that the next check speaks for the reopening
    // alone.
    log.Clear();
    FilePreferenceStore reopened(path);
    EXPECT_TRUE(log.Lines().empty()) << log.Lines().front().text;
    EXPECT_EQ(reopened.GetInt("Jelly"), 12);
    EXPECT_EQ(reopened.GetString("big2"), big);
    EXPECT_EQ(reopened.GetString("small"), "still fits");
    // A large file within the limit must not be taken for a damaged one when it is read back.
    EXPECT_FALSE(fs::exists(folder / "prefs.txt.damaged"));
}

// Both stores open while there is no file, so the tool knows nothing of the game's 15 MiB. Its own
// 5 MiB pass the check at the change, and only merging with the file makes 20 MiB. The limit
// therefore has to be checked again at the save.
TEST(PreferenceFileLimit, CountsTheKeysThatAnotherProcessStored) {
    ScratchFolder folder;
    const fs::path path = folder / "prefs.txt";
    const std::string big(5u * 1024u * 1024u, 'x');
    FilePreferenceStore game(path);
    FilePreferenceStore tool(path);
    for (int i = 0; i < 3; ++i) {
        game.SetString("big" + std::to_string(i), big);
    }
    ASSERT_TRUE(game.Save());
    const std::string before = ScratchFolder::ReadFile(path);

    CapturingLogSink log;
    tool.SetString("tool", big);  // fits what the tool holds, not what the file holds
    EXPECT_FALSE(tool.Save());
    EXPECT_EQ(log.Count(LogLevel::Error, "limit"), 1);
    // Compares every byte, so a refused save that rewrote the file or dropped some of the game's
    // keys would show.
    EXPECT_EQ(ScratchFolder::ReadFile(path), before);
}

// ---- two writers at once ----

TEST(PreferenceFileSharing, KeysThatAnotherStoreChangedAreKept) {
    ScratchFolder folder;
    const fs::path path = folder / "prefs.txt";
    {
        // There is no Save() here; the store writes what is pending when it is destroyed at the
        // end of the block.
        FilePreferenceStore seed(path);
        seed.SetInt("Jelly", 10);
        seed.SetString("Language", "ko");
        seed.SetInt("Old", 1);
    }
    // Both read the seed now, so each holds a copy that the other's save makes stale. A save must
    // write only the keys its own store changed and take the rest from the file.
    FilePreferenceStore game(path);
    FilePreferenceStore tool(path);
    game.SetInt("Jelly", 11);
    ASSERT_TRUE(game.Save());
    tool.SetString("Language", "en");
    tool.DeleteKey("Old");
    ASSERT_TRUE(tool.Save());
    // The game still holds the old language and key; writing again must not bring them back.
    game.SetInt("IsBGMOn", 0);
    ASSERT_TRUE(game.Save());

    FilePreferenceStore reopened(path);
    EXPECT_EQ(reopened.GetInt("Jelly"), 11);
    EXPECT_EQ(reopened.GetString("Language"), "en");
    EXPECT_FALSE(reopened.HasKey("Old"));
    // The fallback 1 differs from the stored 0, so a missing key cannot pass.
    EXPECT_EQ(reopened.GetInt("IsBGMOn", 1), 0);
}

// Three processes make 150 saves each to one file, 450 in all. Each save adds a key of the
// writer's own, so if one process overwrote another's save with an older copy, a key would be
// missing at the end.
TEST(PreferenceFileSharing, ParallelWriterProcessesLoseNothing) {
    constexpr int kWriters = 3;
    constexpr int kSets = 150;
    ScratchFolder folder;
    const fs::path path = folder / "prefs.txt";
    {
        FilePreferenceStore seed(path);
        seed.SetString("unrelated", "keep me");
    }
    std::vector<pid_t> children;
    for (int w = 0; w < kWriters; ++w) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // Should the writers block each other for good, each child ends after a minute and the
            // parent sees the signal in its status.
            alarm(60);
            CapturingLogSink log;
            int code = 0;
            {
                // The block ends the store before _exit, which runs no destructors.
                FilePreferenceStore store(path);
                for (int i = 0; i < kSets && code == 0; ++i) {
                    store.SetInt("writer" + std::to_string(w) + "." + std::to_string(i), i);
                    // The value tells writer and step apart: writer 2 at step 149 stores 2149.
                    store.SetInt("shared", w * 1000 + i);
                    code = store.Save() ? 0 : 2;
                }
            }
            // A failed save is reported before a logged problem, since the failure may have logged
            // something too.
            _exit(code != 0 ? code : log.Lines().empty() ? 0 : 3);
        }
        children.push_back(child);
    }
    for (const pid_t child : children) {
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
            << "a writer failed a save (2), logged a problem (3) or died; status " << status;
    }
    CapturingLogSink log;
    FilePreferenceStore store(path);
    EXPECT_TRUE(log.Lines().empty()) << log.Lines().front().text;
    EXPECT_EQ(store.GetString("unrelated"), "keep me");
    // Counted first and checked once, to give one failure instead of up to 450.
    int missing = 0;
    for (int w = 0; w < kWriters; ++w) {
        for (int i = 0; i < kSets; ++i) {
            // The fallback -1 equals no stored value, so an absent key counts as missing; the
            // comparison adds 0 or 1.
            missing +=
                store.GetInt("writer" + std::to_string(w) + "." + std::to_string(i), -1) != i;
        }
    }
    EXPECT_EQ(missing, 0);
    // Each writer's last value is 149, 1149 or 2149, so the remainder is 149 whichever of them
    // saved last.
    EXPECT_EQ(store.GetInt("shared") % 1000, kSets - 1) << "the last value of some writer wins";
    EXPECT_FALSE(fs::exists(folder / "prefs.txt.damaged"));
    EXPECT_TRUE(TemporariesBeside(path).empty());
}

// Two game windows on one file, each with its own view of the balance: both gains stay, as an
// amount added under the lock and not as the balance this window last saw. A balance that two
// windows spend below 0 stops at 0.
void AddFromTwoStores(const fs::path& path, const FilePreferenceStore::Options& options);

// Both with a writer thread and written inside each change (the browser's way).
TEST(PreferenceFileSharing, AmountsThatTwoStoresAddAreBothKept) {
    for (const bool synchronous : {false, true}) {
        SCOPED_TRACE(synchronous ? "synchronous" : "writer thread");
        ScratchFolder folder;
        const fs::path path = folder / "prefs.txt";
        FilePreferenceStore::Options options;
        options.synchronous = synchronous;
        {
            FilePreferenceStore seed(path, options);
            seed.SetInt("Jelly", 1000);
        }
        AddFromTwoStores(path, options);
    }
}

// The last two arguments of AddInt are the lowest and the highest value the sum may take. An
// amount shows in memory at once, but at the save it is applied to the balance in the file, which
// another store may have changed meanwhile.
void AddFromTwoStores(const fs::path& path, const FilePreferenceStore::Options& options) {
    FilePreferenceStore first(path, options);
    FilePreferenceStore second(path, options);
    first.AddInt("Jelly", 520, 0, INT_MAX);
    EXPECT_EQ(first.GetInt("Jelly"), 1520);
    ASSERT_TRUE(first.Save());
    // This store still holds 1000 while the file says 1520. The file has to end at 1520 + 300 + 5
    // = 1825; writing this store's own sum, 1305, would lose the first store's gain.
    second.AddInt("Jelly", 300, 0, INT_MAX);
    second.AddInt("Jelly", 5, 0, INT_MAX);
    ASSERT_TRUE(second.Save());
    EXPECT_EQ(second.GetInt("Jelly"), 1825) << "memory follows the file after a write";
    EXPECT_EQ(FilePreferenceStore(path).GetInt("Jelly"), 1825);

    // The first store last saw 1520, but the file holds 1825, so 25 are left after this save.
    // Taking another 1800 from 25 stops at 0.
    first.AddInt("Jelly", -1800, 0, INT_MAX);
    ASSERT_TRUE(first.Save());
    second.AddInt("Jelly", -1800, 0, INT_MAX);
    ASSERT_TRUE(second.Save());
    EXPECT_EQ(FilePreferenceStore(path).GetInt("Jelly"), 0);

    // A set replaces what was added before it, and what the others added; an addition after a
    // set adds to that value.
    second.AddInt("Jelly", 100, 0, INT_MAX);
    ASSERT_TRUE(second.Save());
    first.AddInt("Jelly", 7, 0, INT_MAX);
    first.SetInt("Jelly", 40);
    first.AddInt("Jelly", 2, 0, INT_MAX);
    // The set drops the 7 before it and the 100 that the other store saved, so the file gets 40 +
    // 2 = 42.
    ASSERT_TRUE(first.Save());
    EXPECT_EQ(FilePreferenceStore(path).GetInt("Jelly"), 42);
    // At the top of the range the sum stays there.
    second.AddInt("Jelly", INT_MAX, 0, INT_MAX);
    // Two additions wait for one save, and 42 plus even one of them is beyond int. The pending
    // amounts must not overflow on the way to the limit.
    second.AddInt("Jelly", INT_MAX, 0, INT_MAX);
    ASSERT_TRUE(second.Save());
    EXPECT_EQ(FilePreferenceStore(path).GetInt("Jelly"), INT_MAX);
}

// The same with processes that add at the same time, each saving after every gain.
TEST(PreferenceFileSharing, ParallelProcessesAddingToOneBalanceLoseNothing) {
    constexpr int kWriters = 3;
    constexpr int kGains = 100;
    ScratchFolder folder;
    const fs::path path = folder / "prefs.txt";
    {
        FilePreferenceStore seed(path);
        seed.SetInt("Jelly", 1000);
    }
    std::vector<pid_t> children;
    for (int w = 0; w < kWriters; ++w) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            alarm(60);
            int code = 0;
            {
                // Ends before _exit, as in the test above, so that its destructor runs.
                FilePreferenceStore store(path);
                for (int i = 0; i < kGains && code == 0; ++i) {
                    // The writers add 1, 2 and 3, so the size of an error in the total hints at
                    // whose gain was lost.
                    store.AddInt("Jelly", w + 1, 0, INT_MAX);
                    code = store.Save() ? 0 : 2;
                }
            }
            _exit(code);
        }
        children.push_back(child);
    }
    for (const pid_t child : children) {
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    }
    // 1000 + 100 * 6 = 1600. One lost or doubled gain is enough to miss it.
    EXPECT_EQ(FilePreferenceStore(path).GetInt("Jelly"), 1000 + kGains * (1 + 2 + 3));
}

// ---- a misbehaving disk ----

TEST(PreferenceFileFaults, AWriteThatTakesNothingFailsInsteadOfSpinning) {
    ScratchFolder folder;
    const fs::path path = folder / "prefs.txt";
    { FilePreferenceStore(path).SetInt("Jelly", 1); }
    const std::string before = ScratchFolder::ReadFile(path);
    FilePreferenceStore::Options options;
    // Returns 0, which is no error by the rules of write(), so errno says nothing. A loop that
    // simply repeats until all bytes are out would run forever.
    options.calls.write = [](int, const void*, std::size_t) -> ssize_t { return 0; };
    CapturingLogSink log;
    FilePreferenceStore store(path, options);
    store.SetInt("Jelly", 2);
    EXPECT_FALSE(store.Save());
    EXPECT_EQ(log.Count(LogLevel::Error, "took no bytes"), 1);
    // The file must be as it was: a save that fails partway may not touch the last good content.
    EXPECT_EQ(ScratchFolder::ReadFile(path), before);
    EXPECT_TRUE(TemporariesBeside(path).empty());
}

// A run is a row of failures with no success in between. Its first failure logs an error, the
// success that ends it logs an info line, and the failures between stay silent.
TEST(PreferenceFileFaults, EachRunOfFailedSavesIsLoggedOnce) {
    ScratchFolder folder;
    const fs::path path = folder / "prefs.txt";
    // Atomic, because the hook may run on the store's writer thread while the test changes the
    // flag.
    std::atomic<bool> fail = true;
    FilePreferenceStore::Options options;
    options.calls.syncFile = [&fail](int fd) {
        if (fail) {
            // Behaves as a failing fsync does, with -1 and errno set. The text for EIO is what the
            // test looks for in the log.
            errno = EIO;
            return -1;
        }
        return ::fsync(fd);
    };
    CapturingLogSink log;
    FilePreferenceStore store(path, options);
    for (int i = 1; i <= 5; ++i) {
        store.SetInt("Jelly", i);
        EXPECT_FALSE(store.Save());
    }
    EXPECT_EQ(log.Count(LogLevel::Error, "Input/output error"), 1);
    EXPECT_EQ(log.Lines().size(), 1u);

    fail = false;
    // No value is set before this save: the 5 from the failed ones is still pending and has to
    // reach the disk now.
    EXPECT_TRUE(store.Save());
    EXPECT_EQ(log.Count(LogLevel::Info, "again"), 1);
    EXPECT_EQ(IntOnDisk(path, "Jelly"), 5);

    fail = true;
    store.SetInt("Jelly", 6);
    EXPECT_FALSE(store.Save());
    EXPECT_EQ(log.Count(LogLevel::Error), 2) << "a new run of failures is news";
}

TEST(PreferenceFileFaults, AFailedFolderFlushAfterTheRenameIsSavedButNotYetDurable) {
    ScratchFolder folder;
    const fs::path path = folder / "prefs.txt";
    FilePreferenceStore::Options options;
    // This flush comes after the rename, when the new content already stands under the file's
    // name. A failure here leaves only its survival of a power cut in doubt, so Save() returns
    // true and the log gets a warning, once for both saves.
    options.calls.syncFolder = [](int) {
        errno = EIO;
        return -1;
    };
    CapturingLogSink log;
    FilePreferenceStore store(path, options);
    store.SetInt("Jelly", 5);
    EXPECT_TRUE(store.Save());
    store.SetInt("Jelly", 6);
    EXPECT_TRUE(store.Save());
    EXPECT_EQ(log.Count(LogLevel::Warning, "not yet durable"), 1);
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
    EXPECT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(IntOnDisk(path, "Jelly"), 6);
}

TEST(PreferenceFileFaults, StaleTemporaryFilesGoAtStartButOnlyThose) {
    ScratchFolder folder;
    const fs::path path = folder / "prefs.txt";
    // Names that a save of the file or of its backup can leave: ".tmp" alone, or with a dash and
    // six characters.
    const std::vector<std::string> stale = {"prefs.txt.tmp-Ab12Cd", "prefs.txt.tmp",
                                            "prefs.txt.bak.tmp-Ab12Cd", "prefs.txt.bak.tmp"};
    // Near misses, each off in one point: seven characters after the dash, none at all, another
    // file's name, or no ".tmp" in it.
    const std::vector<std::string> kept = {
        "prefs.txt.tmp-longer1",    "other.txt.tmp-Ab12Cd", "prefs.txt.damaged",
        "prefs.txt.tmp-",           "prefs.txt.bak",        "prefs.txt.bak.tmp-longer1",
        "other.txt.bak.tmp-Ab12Cd", "prefs.txt.bak.damaged"};
    for (const auto& name : stale) {
        ScratchFolder::WriteFile(folder / name, "half a save");
    }
    for (const auto& name : kept) {
        ScratchFolder::WriteFile(folder / name, "someone's file");
    }
    fs::create_directory(folder / "prefs.txt.tmp-zzzzzz");  // not a file a save could leave

    {
        // While another process holds the lock, a temporary file may be its save in progress.
        FileLock other(path, std::chrono::milliseconds(0));
        ASSERT_TRUE(other.Held());
        FilePreferenceStore::Options options;
        // The lock stays held for this store's whole life, so the store would wait out its full
        // patience; 20 ms keeps the test short.
        options.lockPatience = std::chrono::milliseconds(20);
        FilePreferenceStore store(path, options);
        // Checked while the lock is still held. Only the next store, which can get it, may clear
        // these files.
        for (const auto& name : stale) {
            EXPECT_TRUE(fs::exists(folder / name)) << name;
        }
    }
    CapturingLogSink log;
    FilePreferenceStore store(path);
    EXPECT_TRUE(log.Lines().empty());
    for (const auto& name : stale) {
        EXPECT_FALSE(fs::exists(folder / name)) << name;
    }
    for (const auto& name : kept) {
        EXPECT_EQ(ScratchFolder::ReadFile(folder / name), "someone's file") << name;
    }
    EXPECT_TRUE(fs::is_directory(folder / "prefs.txt.tmp-zzzzzz"));
}

// Start-up clears the backup's temporaries under the file's lock, so another start must never
// be writing one without it.
TEST(PreferenceFileFaults, StartUpKeepsTheBackupUnderTheFileLock) {
    ScratchFolder folder;
    const fs::path path = folder / "prefs.txt";
    {
        // Leaves a valid file behind, so that the next start has something to back up.
        FilePreferenceStore first(path);
        first.SetInt("Jelly", 7);
        ASSERT_TRUE(first.Save());
    }
    int writes = 0;
    bool lockedMeanwhile = true;
    FilePreferenceStore::Options options;
    options.calls.write = [&](int fd, const void* data, std::size_t size) {
        ++writes;
        // Tries the lock in the middle of a write, without waiting. Getting it would mean that the
        // store writes without holding it. This works because a FileLock also keeps out a second
        // one in the same process.
        FileLock other(path, std::chrono::milliseconds(0));
        // Once false it stays false, so a single unlocked write among several is enough to fail
        // the test.
        lockedMeanwhile = lockedMeanwhile && !other.Held();
        return ::write(fd, data, size);
    };
    FilePreferenceStore store(path, options);
    // The flag below starts as true, so a start that wrote nothing at all would pass unnoticed
    // without this count.
    EXPECT_GE(writes, 1) << "the start wrote no backup";
    EXPECT_TRUE(lockedMeanwhile) << "the backup was written while the lock was free";
    EXPECT_EQ(ScratchFolder::ReadFile(FilePreferenceStore::BackupOf(path)),
              ScratchFolder::ReadFile(path));
}

// ---- the writer thread ----

TEST(PreferenceFileWriter, NoChangeWaitsForTheDiskAndTheLatestValuesAreWritten) {
    ScratchFolder folder;
    const fs::path path = folder / "prefs.txt";
    // The hook uses these on the writer thread, hence atomic. They are declared before the store,
    // so they still exist if its destructor runs the hook once more.
    std::atomic<bool> release = false;
    std::atomic<bool> stalled = false;
    std::atomic<bool> gaveUp = false;
    std::atomic<int> flushes = 0;
    FilePreferenceStore::Options options;
    options.calls.syncFile = [&](int fd) {
        ++flushes;
        stalled = true;
        // `release` is set only after all changes are made, so a change that waited for the disk
        // would hang the test. The limit lets the flush go on after ten seconds, and `gaveUp` then
        // records it.
        const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!release && std::chrono::steady_clock::now() < limit) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        gaveUp = !release;
        return ::fsync(fd);
    };
    FilePreferenceStore store(path, options);
    store.SetInt("Jelly", 1);
    // Waits until the writer is inside the flush; changes made sooner might not meet a busy disk
    // at all.
    while (!stalled) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // The disk is stuck in the middle of a save; the game goes on.
    for (int i = 2; i <= 50; ++i) {
        store.SetInt("Jelly", i);
        store.SetString("scoreString", std::to_string(i) + ",1");
    }
    EXPECT_EQ(store.GetInt("Jelly"), 50);
    EXPECT_FALSE(gaveUp) << "a change waited for the stalled disk";
    release = true;
    // Waits for the file to catch up with memory, so the 50 can be read from disk right after.
    EXPECT_TRUE(store.Save());
    EXPECT_EQ(IntOnDisk(path, "Jelly"), 50);
    // 99 changes were made in all, so one flush for each would be far above this bound.
    EXPECT_LE(flushes.load(), 3) << "the writer should skip to the latest values";
}

TEST(PreferenceFileWriter, GoingToTheBackgroundAndQuittingWaitForTheFile) {
    ScratchFolder folder;
    const fs::path path = folder / "prefs.txt";
    FilePreferenceStore::Options options;
    // The delay opens a gap between starting a save and finishing it. A pause or quit that only
    // started the save would return within that gap, and the check after it would find the old
    // file.
    options.calls.syncFile = [](int fd) {
        std::this_thread::sleep_for(std::chrono::milliseconds(30));  // a slow phone's flash
        return ::fsync(fd);
    };
    FilePreferenceStore store(path, options);
    HeadlessEngine headless({&store, nullptr, nullptr, 1});
    store.SetInt("Jelly", 5);
    headless.engine().ApplicationPause(true);
    // Read right after the call and with no Save() in the test, so the pause itself must have
    // waited for the write.
    EXPECT_EQ(IntOnDisk(path, "Jelly"), 5);
    headless.engine().ApplicationPause(false);
    store.SetInt("Jelly", 6);
    headless.engine().Quit();
    // The store is still alive here, so the value was written by Quit() and not by the store's
    // destructor.
    EXPECT_EQ(IntOnDisk(path, "Jelly"), 6);
}

}  // namespace

}  // namespace wr
