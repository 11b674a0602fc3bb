// The stage table read with the game's row forms beside fast-cpp-csv-parser, on the same
// generated text of about 50 MB, in one run: both rates, their ratio and the table's memory.
//   build-release/bench/wr_bench --benchmark_filter=Tables
#include <benchmark/benchmark.h>
// The parser's file-name copy trips GCC's truncation check once inlined here; its code, not ours.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wstringop-truncation"
#endif
#include <libfccp/csv.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "data/StageData.h"
#include "data/TStageData.h"
#include "data/TableData.h"
#include "platform/core/CapturingLogSink.h"

namespace {

constexpr std::size_t kTextBytes = 50u << 20;

// A stage table as designers write it, with numbers of every shape the shipped one has.
const std::string& StageLikeText() {
    static const std::string text = [] {
        std::string t =
            "stageIndex,name,spawnSpeed,enemySpeedMin,enemySpeedMax,stageTime,stageScore,"
            "revivalJelly,stageJellyScore,noteMax\nnotes for designers\n";
        t.reserve(kTextBytes + 128);
        for (int i = 1; t.size() < kTextBytes; ++i) {
            t += std::to_string(i) + ",Drizzle " + std::to_string(i % 97) + "," +
                 std::to_string(0.25 + (i % 40) * 0.05).substr(0, 4) + "," +
                 std::to_string(1 + i % 5) + "," + std::to_string(6 + i % 7) + ".5," +
                 std::to_string(20 + i % 30) + "," + std::to_string(10 * (i % 50)) + "," +
                 std::to_string(5 + i % 3) + ",5," + std::to_string(4 + i % 9) + "\n";
        }
        t.pop_back();  // no empty last line, so that neither reader logs or skips one
        return t;
    }();
    return text;
}

struct Checksum {
    double sum = 0;
    std::int64_t rows = 0;
    void Add(const StageData& s) {
        const double floats =
            static_cast<double>(s.spawnSpeed) + s.enemySpeedMin + s.enemySpeedMax + s.stageTime;
        const double ints = static_cast<double>(s.index) + s.stageScore + s.revivalJelly +
                            s.stageJellyscore + s.noteMaxCount;
        sum += floats + ints + static_cast<double>(s.stageName.size());
        ++rows;
    }
};

// What the loader and StageDataManager do with a text: the table takes it over, then one row
// form reads every row into a record.
Checksum ReadWithRowForms(std::string text, std::size_t& tableBytes) {
    TableData table;
    table.LoadRawText(std::move(text));
    tableBytes = table.dicTableData.MemoryBytes();
    Checksum check;
    TStageData form;
    for (const auto& [key, row] : table.dicTableData) {
        form.ReadRow(row);
        check.Add(StageData(form));
    }
    return check;
}

Checksum ReadWithFastCppCsvParser(const std::string& text) {
    io::CSVReader<10> in("stages", text.data(), text.data() + text.size());
    in.read_header(io::ignore_extra_column, "stageIndex", "name", "spawnSpeed", "enemySpeedMin",
                   "enemySpeedMax", "stageTime", "stageScore", "revivalJelly", "stageJellyScore",
                   "noteMax");
    in.next_line();  // the notes line
    Checksum check;
    TStageData empty;
    StageData s(empty);
    while (in.read_row(s.index, s.stageName, s.spawnSpeed, s.enemySpeedMin, s.enemySpeedMax,
                       s.stageTime, s.stageScore, s.revivalJelly, s.stageJellyscore,
                       s.noteMaxCount)) {
        check.Add(s);
    }
    return check;
}

double Seconds(std::chrono::steady_clock::duration d) {
    return std::chrono::duration<double>(d).count();
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t mid = values.size() / 2;
    return values.size() % 2 == 1 ? values[mid] : (values[mid - 1] + values[mid]) / 2;
}

void BM_TablesRowFormsBesideFastCppCsvParser(benchmark::State& state) {
    const std::string& text = StageLikeText();
    wr::CapturingLogSink quiet;
    // Each reader's time per iteration; the figures are medians, so that a moment when another
    // process takes the core moves neither reader's rate much.
    std::vector<double> formsSeconds;
    std::vector<double> fccpSeconds;
    std::size_t tableBytes = 0;
    for (auto _ : state) {
        // Both start from the text in memory; the loader hands its text over to the table, so
        // the copy it takes over is made before the clock starts.
        std::string handedOver = text;
        auto start = std::chrono::steady_clock::now();
        const Checksum forms = ReadWithRowForms(std::move(handedOver), tableBytes);
        auto middle = std::chrono::steady_clock::now();
        const Checksum fccp = ReadWithFastCppCsvParser(text);
        auto end = std::chrono::steady_clock::now();
        formsSeconds.push_back(Seconds(middle - start));
        fccpSeconds.push_back(Seconds(end - middle));
        // The parser's own decimal reading may differ from a correctly rounded one by a unit
        // in the last place, so the sums agree to a relative 1e-9, the counts exactly.
        if (forms.rows != fccp.rows ||
            std::abs(forms.sum - fccp.sum) > 1e-9 * std::abs(forms.sum)) {
            std::fprintf(stderr, "rows %lld / %lld, sums %.17g / %.17g\n",
                         static_cast<long long>(forms.rows), static_cast<long long>(fccp.rows),
                         forms.sum, fccp.sum);
            state.SkipWithError("the two readers disagree on the records");
            return;
        }
        benchmark::DoNotOptimize(forms.sum);
    }
    const double megabytes = static_cast<double>(text.size()) / (1 << 20);
    const double formsMedian = Median(formsSeconds);
    const double fccpMedian = Median(fccpSeconds);
    state.counters["text_MB"] = megabytes;
    state.counters["forms_MB/s"] = megabytes / formsMedian;
    state.counters["fccp_MB/s"] = megabytes / fccpMedian;
    state.counters["forms/fccp"] = fccpMedian / formsMedian;
    state.counters["table_memory/text"] =
        static_cast<double>(tableBytes) / static_cast<double>(text.size());
    quiet.Clear();
}
BENCHMARK(BM_TablesRowFormsBesideFastCppCsvParser)->Unit(benchmark::kMillisecond)->Iterations(7);

}  // namespace
