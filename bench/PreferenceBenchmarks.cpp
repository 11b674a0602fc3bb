#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "platform/storage/FilePreferenceStore.h"

namespace {

// A preference folder on the real disk, like the game's, removed afterwards.
class PreferenceFolder {
public:
    PreferenceFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "wr-bench-XXXXXX").string();
        if (::mkdtemp(pattern.data()) != nullptr) {
            path_ = pattern;
        }
    }
    ~PreferenceFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    std::filesystem::path File() const { return path_ / "prefs.txt"; }

private:
    std::filesystem::path path_;
};

// What a game over costs the game's thread: the records text and the jelly change. The writer
// thread puts them on the disk meanwhile.
void BM_PreferenceChangeOnTheGameThread(benchmark::State& state) {
    PreferenceFolder folder;
    wr::FilePreferenceStore store(folder.File());
    int i = 0;
    for (auto _ : state) {
        ++i;
        store.SetString("scoreString", std::to_string(i) + ",3,450,5,120,3,80,1");
        store.SetInt("Jelly", i);
    }
}
BENCHMARK(BM_PreferenceChangeOnTheGameThread)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// The same change waiting for the disk each time, as every change once did inside the step.
void BM_PreferenceChangeWaitingForTheDisk(benchmark::State& state) {
    PreferenceFolder folder;
    wr::FilePreferenceStore store(folder.File());
    int i = 0;
    for (auto _ : state) {
        ++i;
        store.SetString("scoreString", std::to_string(i) + ",3,450,5,120,3,80,1");
        store.SetInt("Jelly", i);
        store.Save();
    }
}
BENCHMARK(BM_PreferenceChangeWaitingForTheDisk)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace
