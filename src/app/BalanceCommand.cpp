/*
 * Measures difficulty by playing many seeded bot runs and summing up how far they got.
 * RunBalanceCommand reads the words, loads the scene once to learn the number of stages, then has
 * PlayAll play the seeds for each skill. PlayAll forks a child per seed; the child calls
 * PlayBalanceRun and sends its BalanceRun back through a pipe as raw bytes, which the parent puts
 * in the slot of that seed. The collected runs feed both the printed report and the survival
 * curves. A failed run is carried as a flag to the exit code and does not stop the others.
 */
#include "app/BalanceCommand.h"

#include <sys/wait.h>
#include <unistd.h>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <memory>
#include <string>
#include <thread>

#include "app/SurvivalChart.h"
#include "app/WindowModule.h"
#include "bot/AutoplayBot.h"
#include "bot/AutoplayStats.h"
#include "bot/CountingLogSink.h"
#include "data/StageDataManager.h"
#include "game/GameManager.h"
#include "platform/headless/HeadlessEngine.h"
#include "platform/storage/FolderResourceStore.h"
#include "platform/storage/MemoryPreferenceStore.h"
#include "scene/SceneBuilder.h"

namespace {

constexpr double kBalanceFrameSeconds = 1.0 / 60.0;
// An hour of play: the perfect bot's climb to stage 30 takes most of it.
constexpr std::int64_t kDefaultFrames = 60LL * 60 * 60;

// Reads a count from 1 to `maximum` and leaves `out` alone on failure, so a default stays in
// place. A null text, which stands for a missing value, is refused. strtoll stops at the first
// character it cannot use, so "12x" fails the end test, and a number too large for it comes back
// as the largest long long, which is above the maximums used here.
bool Number(const char* text, long long maximum, long long& out) {
    if (text == nullptr || *text == '\0') {
        return false;
    }
    char* end = nullptr;
    const long long n = std::strtoll(text, &end, 10);
    if (*end != '\0' || n < 1 || n > maximum) {
        return false;
    }
    out = n;
    return true;
}

// Writes all of `size` bytes; false when the pipe broke.
bool WriteAll(int fd, const void* data, std::size_t size) {
    const char* p = static_cast<const char*>(data);
    while (size > 0) {
        // write may take fewer bytes than it was given, so the pointer and the remaining size move
        // on by what it took.
        const ssize_t n = write(fd, p, size);
        if (n <= 0) {
            return false;
        }
        p += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

// Fills all of `size` bytes or returns false. The end of the pipe counts as a failure, which is
// how the parent notices a child that ended without sending its whole record.
bool ReadAll(int fd, void* data, std::size_t size) {
    char* p = static_cast<char*>(data);
    while (size > 0) {
        const ssize_t n = read(fd, p, size);
        if (n <= 0) {
            return false;
        }
        p += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

// Runs every seed in a child process of its own, at most `jobs` at once, in seed order.
std::vector<BalanceRun> PlayAll(const std::filesystem::path& assets, int seeds, bool human,
                                std::int64_t frames, int jobs) {
    // One slot per seed from the start, so a run lands at its own index and a seed that could not
    // be started still has an entry to mark as failed.
    std::vector<BalanceRun> runs(static_cast<std::size_t>(seeds));
    // A started run: its process, the read end of its pipe and its slot in `runs`. The parent owns
    // the descriptor until collect closes it.
    struct Child {
        pid_t pid;
        int fd;
        int index;
    };
    std::vector<Child> running;
    int next = 0;
    // Reads the record first and waits for the process second. A record that arrived in part is
    // replaced by an empty one; a whole record followed by a bad exit status keeps its figures but
    // is marked failed. waitpid also releases the ended process, so no zombies pile up over many
    // seeds.
    auto collect = [&](const Child& child) {
        BalanceRun run;
        if (!ReadAll(child.fd, &run, sizeof run)) {
            run = BalanceRun{};
            run.failed = true;
        }
        close(child.fd);
        int status = 0;
        waitpid(child.pid, &status, 0);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            run.failed = true;
        }
        runs[static_cast<std::size_t>(child.index)] = run;
    };
    // A forked child gets a copy of the unwritten output buffers. Emptying them first keeps the
    // parent's pending text, such as the report of the previous skill, out of the children.
    std::fflush(stdout);
    std::fflush(stderr);
    while (next < seeds || !running.empty()) {
        // New children are started until `jobs` of them are running or no seed is left; after that
        // each pass collects one. With 5 seeds and 2 jobs, seeds 1 and 2 start, 1 is collected, 3
        // starts, 2 is collected, and so on.
        if (next < seeds && static_cast<int>(running.size()) < jobs) {
            int fds[2];
            if (pipe(fds) != 0) {
                runs[static_cast<std::size_t>(next++)].failed = true;
                continue;
            }
            const pid_t pid = fork();
            if (pid == 0) {
                close(fds[0]);
                // Index 0 plays seed 1, index 1 seed 2. `next` still has its old value here, as
                // the parent advances it in its own copy after the fork.
                const BalanceRun run =
                    PlayBalanceRun(assets, static_cast<std::uint64_t>(next + 1), human, frames);
                // _exit leaves without running the destructors and exit handlers inherited from
                // the parent. The record is copied byte by byte, which works because BalanceRun
                // holds plain numbers and both ends are the same program; a string or vector
                // member would break it.
                _exit(WriteAll(fds[1], &run, sizeof run) ? 0 : 1);
            }
            // The parent must drop its write end before the next fork. While any process still
            // held it, a child that died early would never look like the end of the pipe, and
            // ReadAll would wait for good.
            close(fds[1]);
            if (pid < 0) {
                close(fds[0]);
                runs[static_cast<std::size_t>(next++)].failed = true;
                continue;
            }
            running.push_back({pid, fds[0], next++});
            continue;
        }
        // The oldest first: every child writes one small record and ends, so waiting in order
        // costs nothing but a little overlap.
        collect(running.front());
        running.erase(running.begin());
    }
    return runs;
}

// The percentage `count` is of `of`: 3 of 8 gives 37.5. An empty set gives 0 and no division by
// zero.
double Share(int count, std::size_t of) {
    return of == 0 ? 0.0 : 100.0 * count / static_cast<double>(of);
}

// Works on its own copy, so sorting does not reorder the caller's list. {9, 3, 7, 5} sorts to 3,
// 5, 7, 9 and gives 0.5 * (5 + 7) = 6; {4, 9, 6} gives the middle value 6.
double Median(std::vector<int> values) {
    if (values.empty()) {
        return 0.0;
    }
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 == 1 ? values[n / 2] : 0.5 * (values[n / 2 - 1] + values[n / 2]);
}

}  // namespace

// Plays one seed until the game is restarted, the frames run out or the game manager is gone. It
// watches isGameOver change from frame to frame: the way in records the first loss, the way out
// tells a revive from a restart by the revive count. It sets up the process's game managers, so
// PlayAll calls it once per child.
BalanceRun PlayBalanceRun(const std::filesystem::path& assets, std::uint64_t seed, bool human,
                          std::int64_t frames) {
    CountingLogSink log;
    wr::MemoryPreferenceStore prefs;
    // Stored before the scene is built, so the game finds it from its first frame; the store
    // starts with nothing else in it.
    prefs.SetInt("IsTutoralClear", 1);
    wr::FolderResourceStore resources(assets / "Resources");
    wr::HeadlessEngine headless({&prefs, &resources, nullptr, seed});
    headless.backend().frameSeconds = kBalanceFrameSeconds;
    wr::Screen& screen = headless.engine().GetScreen();
    screen.width = 1280;
    screen.height = 720;
    screen.safeArea = screen.Bounds();
    SceneBuilder::Build(headless.engine(), {});
    AutoplayBot bot(headless.engine(), headless.backend());
    if (human) {
        bot.SetHuman(HumanPlayer::Limits{}, seed);
    }
    AutoplayStats stats;
    BalanceRun run;
    bool wasGameOver = false;
    int revivesBefore = 0;
    for (std::int64_t f = 0; f < frames; ++f) {
        bot.Act();
        headless.Step(1);
        stats.Observe(headless.engine());
        const GameManager* game = GameManager::Instance();
        if (game == nullptr) {
            run.failed = true;
            break;
        }
        const bool gameOver = game->isGameOver;
        if (gameOver && !wasGameOver) {
            // Stage 0 means no loss yet, so later game overs leave these three figures as they
            // are.
            if (run.firstGameOverStage == 0) {
                run.firstGameOverStage = stats.stage;
                run.jellyAtFirstGameOver = stats.jelly;
                run.revivePriceAtFirstGameOver = game->RequiredJelly();
            }
            // The count to compare with when this game over ends. With 2 revives noted here, 3 at
            // the end means the run was revived and goes on, while 2 means a restart.
            revivesBefore = stats.revives;
        }
        if (!gameOver && wasGameOver && stats.revives == revivesBefore) {
            break;  // restarted from stage 1: this run's climb is over
        }
        wasGameOver = gameOver;
        // Frames on the game over screen are not counted. Once the first loss is recorded,
        // stageWithoutGameOver stands still and stageWithRevives alone keeps rising.
        if (!gameOver) {
            if (run.firstGameOverStage == 0) {
                run.stageWithoutGameOver = std::max(run.stageWithoutGameOver, stats.stage);
            }
            run.stageWithRevives = std::max(run.stageWithRevives, stats.stage);
        }
    }
    run.revives = stats.revives;
    // The jelly earned is taken from the number of notes hit.
    run.jellyEarned = stats.noteHits;
    run.jellySpent = stats.jellySpent;
    if (log.Errors() > 0) {
        run.failed = true;
    }
    return run;
}

// Prints a table with one row per stage, then the figures over all runs. The shares are of all
// runs given, and an empty list prints zeros.
void PrintBalanceReport(std::ostream& out, const char* skill, const std::vector<BalanceRun>& runs,
                        int stages) {
    const std::size_t n = runs.size();
    char line[160];
    out << "skill " << skill << ", " << n << " runs\n";
    out << "stage  reached without game over  reached with revives  first game over here  "
           "median jelly then  revive price\n";
    std::vector<int> jellyHere;
    for (int stage = 1; stage <= stages; ++stage) {
        int clean = 0;
        int revived = 0;
        int price = 0;
        jellyHere.clear();
        for (const BalanceRun& r : runs) {
            clean += r.stageWithoutGameOver >= stage ? 1 : 0;
            revived += r.stageWithRevives >= stage ? 1 : 0;
            // The last two columns are about the runs first lost at this very stage, so they stay
            // blank when there is none.
            if (r.firstGameOverStage == stage) {
                jellyHere.push_back(r.jellyAtFirstGameOver);
                price = r.revivePriceAtFirstGameOver;
            }
        }
        std::snprintf(line, sizeof line, "%5d  %24.0f%%  %19.0f%%  %20.0f%%", stage,
                      Share(clean, n), Share(revived, n),
                      Share(static_cast<int>(jellyHere.size()), n));
        out << line;
        if (!jellyHere.empty()) {
            std::snprintf(line, sizeof line, "  %17.1f  %12d", Median(jellyHere), price);
            out << line;
        }
        out << "\n";
        // Both counts can only fall as the stage rises, so after a row that no run reached the
        // rest would be zeros as well.
        if (clean == 0 && revived == 0) {
            break;
        }
    }
    // A run without a game over counts as one past the stage it ended in: it is above every
    // run that lost, and the median says so.
    std::vector<int> first;
    std::vector<int> jellyAtLoss;
    std::vector<int> priceAtLoss;
    int noLoss = 0;
    int failed = 0;
    double earned = 0;
    double spent = 0;
    double revives = 0;
    for (const BalanceRun& r : runs) {
        // A run that got to stage 12 with no game over enters the median as 13.
        first.push_back(r.firstGameOverStage > 0 ? r.firstGameOverStage
                                                 : r.stageWithoutGameOver + 1);
        noLoss += r.firstGameOverStage == 0 ? 1 : 0;
        failed += r.failed ? 1 : 0;
        earned += r.jellyEarned;
        spent += r.jellySpent;
        revives += r.revives;
        // -1 marks a run without a game over; its jelly and price would distort the medians.
        if (r.jellyAtFirstGameOver >= 0) {
            jellyAtLoss.push_back(r.jellyAtFirstGameOver);
            priceAtLoss.push_back(r.revivePriceAtFirstGameOver);
        }
    }
    // With no runs the sums are 0, and dividing by 1 prints 0.0 where 0 / 0 would not be a number.
    const double dn = n == 0 ? 1.0 : static_cast<double>(n);
    std::snprintf(line, sizeof line,
                  "median stage of the first game over: %.1f (%d of %zu runs had none)\n",
                  Median(first), noLoss, n);
    out << line;
    std::snprintf(line, sizeof line, "jelly per run: %.1f earned, %.1f spent on %.1f revives\n",
                  earned / dn, spent / dn, revives / dn);
    out << line;
    if (!jellyAtLoss.empty()) {
        std::snprintf(line, sizeof line,
                      "at the first game over: median jelly %.1f, median revive price %.1f\n",
                      Median(jellyAtLoss), Median(priceAtLoss));
        out << line;
    }
    if (failed > 0) {
        out << failed << " runs failed (an error line, or the run did not report)\n";
    }
}

int RunBalanceCommand(const std::filesystem::path& assets, int argc, char** argv) {
    long long seeds = 50;
    long long frames = kDefaultFrames;
    // hardware_concurrency may return 0 when it does not know, which becomes 1 job. A machine with
    // 16 threads gets 8; --jobs can ask for more, up to 256.
    long long jobs = std::clamp<long long>(std::thread::hardware_concurrency(), 1, 8);
    std::string skill = "both";
    std::filesystem::path outPath;
    auto usage = [](const std::string& why) {
        std::cerr << "balance: " << why
                  << "\nusage: balance [--seeds N] [--skill perfect|human|both] [--frames N] "
                     "[--jobs N] [--out FILE.png]\n";
        return 2;
    };
    // Every word takes a value, so the words go in pairs.
    for (int i = 0; i < argc; i += 2) {
        const std::string word = argv[i];
        // Null when the last word has no value after it; each branch below turns that into a usage
        // error.
        const char* value = i + 1 < argc ? argv[i + 1] : nullptr;
        if (word == "--seeds") {
            if (!Number(value, 100000, seeds)) {
                return usage("--seeds needs a count from 1");
            }
        } else if (word == "--frames") {
            if (!Number(value, 100LL * 216000, frames)) {
                return usage("--frames needs a count from 1");
            }
        } else if (word == "--jobs") {
            if (!Number(value, 256, jobs)) {
                return usage("--jobs needs a count from 1");
            }
        } else if (word == "--skill") {
            skill = value != nullptr ? value : "";
            if (skill != "perfect" && skill != "human" && skill != "both") {
                return usage("--skill needs perfect, human or both");
            }
        } else if (word == "--out") {
            if (value == nullptr || *value == '\0') {
                return usage("--out needs a file");
            }
            outPath = value;
        } else {
            return usage("unknown word " + word);
        }
    }
    int stages = 0;
    {
        // The stage count, from the same table the runs load.
        CountingLogSink quiet;
        wr::MemoryPreferenceStore prefs;
        wr::FolderResourceStore resources(assets / "Resources");
        wr::HeadlessEngine headless({&prefs, &resources, nullptr, 1});
        SceneBuilder::Build(headless.engine(), {});
        // The table may need some frames to load, so the game is stepped until the index is no
        // longer 0, for 600 frames at most. The block around it destroys this engine before
        // PlayAll forks.
        for (int f = 0; f < 600 && StageDataManager::Instance() != nullptr &&
                        StageDataManager::Instance()->FinalStageIndex() == 0;
             ++f) {
            headless.Step(1);
        }
        stages = StageDataManager::Instance() != nullptr
                     ? StageDataManager::Instance()->FinalStageIndex()
                     : 0;
    }
    if (stages <= 0) {
        std::cerr << "balance: the stage table did not load from " << assets.string() << "\n";
        return 1;
    }
    std::vector<SurvivalChart::Curve> curves;
    bool failed = false;
    // The perfect bot comes first, then the human one; --skill leaves out the other. Both play the
    // same seeds, so their curves can be compared.
    for (const bool human : {false, true}) {
        if ((human && skill == "perfect") || (!human && skill == "human")) {
            continue;
        }
        const char* name = human ? "human" : "perfect";
        const std::vector<BalanceRun> runs =
            PlayAll(assets, static_cast<int>(seeds), human, frames, static_cast<int>(jobs));
        PrintBalanceReport(std::cout, name, runs, stages);
        std::cout << "\n";
        SurvivalChart::Curve curve;
        curve.label = name;
        for (int stage = 1; stage <= stages; ++stage) {
            int alive = 0;
            for (const BalanceRun& r : runs) {
                alive += r.stageWithoutGameOver >= stage ? 1 : 0;
                failed = failed || r.failed;
            }
            // The chart takes fractions, so 37.5 percent is stored as 0.375.
            curve.share.push_back(static_cast<float>(Share(alive, runs.size()) / 100.0));
        }
        curves.push_back(curve);
    }
    std::cout.flush();
    if (!outPath.empty()) {
        std::string error;
        // The game's font where the window run finds it.
        std::filesystem::path font = assets / "fonts" / "NanumGothic.ttf";
        std::error_code missing;
        // The overload with an error code returns false when the file cannot be looked up, where
        // the other would throw; the system's copy of the font is used then.
        if (!std::filesystem::is_regular_file(font, missing)) {
            font = "/usr/share/fonts/truetype/nanum/NanumGothic.ttf";
        }
        if (!WindowModule::WriteSurvivalChart(outPath, curves, font, error)) {
            std::cerr << "balance: cannot write the picture " << outPath.string() << ": " << error
                      << "\n";
            return 1;
        }
        std::cout << "survival curve: " << outPath.string() << "\n";
    }
    // The report and the picture are finished even when a run failed; the exit code alone tells.
    return failed ? 1 : 0;
}
