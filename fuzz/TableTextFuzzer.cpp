// The table text and the row forms under several cultures: rows keyed without gaps, the text
// handed over reads as the text viewed, and rows that a text can hold written out and read
// back give the same cells.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>

#include "FuzzCheck.h"
#include "data/ConfigData.h"
#include "data/LocalizationData.h"
#include "data/StageData.h"
#include "data/TConfigData.h"
#include "data/TLocalizationData.h"
#include "data/TStageData.h"
#include "data/TableData.h"
#include "platform/text/Culture.h"

namespace {

using Cells = std::map<std::string, std::string>;

// No comma, no backslash, and no carriage return or quote at either end.
bool Writable(std::string_view text) {
    if (text.find_first_of(",\n\\") != std::string_view::npos) {
        return false;
    }
    const auto trimmed = [](char c) { return c == '\r' || c == '"'; };
    return text.empty() || (!trimmed(text.front()) && !trimmed(text.back()));
}

// The text of a table of these rows (all under the same columns), when a text can hold them.
bool Write(const TableData& table, std::string& text) {
    if (table.dicTableData.empty()) {
        return false;
    }
    const Cells first = table.dicTableData.at(0).Cells();
    if (first.size() == 1) {
        return false;  // a one-column table skips empty cells: no round trip for them
    }
    for (const auto& [name, cell] : first) {
        if (!Writable(name)) {
            return false;
        }
        text += (name == first.begin()->first ? "" : ",") + name;
    }
    text += "\nnotes";
    for (const auto& [key, row] : table.dicTableData) {
        const Cells cells = row.Cells();
        if (cells.size() != first.size()) {
            return false;
        }
        std::string line;
        auto name = first.begin();
        for (const auto& [column, cell] : cells) {
            if (column != name->first) {
                return false;
            }
            // A line feed in a cell is written as backslash-n; the rest as for names.
            std::string flat = cell;
            std::replace(flat.begin(), flat.end(), '\n', 'x');
            if (!Writable(flat)) {
                return false;
            }
            std::string escaped;
            for (char c : cell) {
                escaped += c == '\n' ? std::string("\\n") : std::string(1, c);
            }
            line += (name == first.begin() ? "" : ",") + escaped;
            ++name;
        }
        text += "\n" + line;
    }
    return true;
}

// The same columns and cells, read in place.
bool SameRow(const TableRow& a, const TableRow& b) {
    if (a.Columns() != b.Columns()) {
        return false;
    }
    for (std::size_t j = 0; j < a.Columns(); ++j) {
        if (a.ColumnName(j) != b.ColumnName(j) ||
            a.Find(a.ColumnName(j)) != b.Find(b.ColumnName(j))) {
            return false;
        }
    }
    return true;
}

// Each table is read by its own form, as the game does: the form whose first column the header
// names; a text that names none is read by all three, a few rows only, since then every
// column of every row is a missing-column line and nothing more is learnt per row.
void ReadWithForms(const TableData& table, const wr::Culture& culture) {
    TStageData stage(culture);
    TConfigData config(culture);
    TLocalizationData text(culture);
    if (table.dicTableData.empty()) {
        return;
    }
    const TableRow first = table.dicTableData.at(0);
    const bool stageTable = first.contains("stageIndex");
    const bool configTable = first.contains("Key");
    const bool textTable = first.contains("index");
    const bool none = !stageTable && !configTable && !textTable;
    int rows = 0;
    for (const auto& [key, row] : table.dicTableData) {
        if (none && ++rows > 4) {
            break;
        }
        if (stageTable || none) {
            stage.ReadRow(row);
            const StageData record(stage);
            FUZZ_CHECK(record.spawnSpeed >= StageData::kMinimumSpawnSpeed);
            FUZZ_CHECK(record.enemySpeedMin <= record.enemySpeedMax);
            FUZZ_CHECK(record.noteMaxCount >= 1);
        }
        if (configTable || none) {
            config.ReadRow(row);
            const ConfigData entry(config);
        }
        if (textTable || none) {
            text.ReadRow(row);
            const LocalizationData localized(text);
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const wr::Culture cultures[] = {
        wr::Culture::Invariant(), wr::Culture::FromLocaleName("de_DE.UTF-8"),
        wr::Culture::FromLocaleName("fr_FR.UTF-8"), wr::Culture::FromLocaleName("ko_KR.UTF-8")};
    DiscardingLogSink::Install();
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    TableData viewed;
    viewed.LoadRawText(TableData::WithoutByteOrderMark(input));
    TableData moved;
    moved.LoadRawText(std::string(TableData::WithoutByteOrderMark(input)));
    FUZZ_CHECK(viewed.dicTableData.size() == moved.dicTableData.size());

    int32_t expected = 0;
    for (const auto& [key, row] : viewed.dicTableData) {
        FUZZ_CHECK(key == expected++);
        FUZZ_CHECK(SameRow(row, moved.dicTableData.at(key)));
        FUZZ_CHECK(row.size() <= row.Columns());
    }
    // Appending a second text keeps the first one's rows as they were.
    TableData appended;
    appended.LoadRawText(TableData::WithoutByteOrderMark(input));
    appended.LoadRawText(TableData::WithoutByteOrderMark(input));
    FUZZ_CHECK(appended.dicTableData.size() == 2 * viewed.dicTableData.size());
    for (const auto& [key, row] : viewed.dicTableData) {
        FUZZ_CHECK(SameRow(appended.dicTableData.at(key), row));
        FUZZ_CHECK(SameRow(
            appended.dicTableData.at(key + static_cast<int32_t>(viewed.dicTableData.size())), row));
    }

    std::string written;
    if (Write(viewed, written)) {
        TableData again;
        again.LoadRawText(written);
        FUZZ_CHECK(again.dicTableData.size() == viewed.dicTableData.size());
        for (const auto& [key, row] : viewed.dicTableData) {
            FUZZ_CHECK(again.dicTableData.at(key).Cells() == row.Cells());
        }
    }

    for (const wr::Culture& culture : cultures) {
        ReadWithForms(viewed, culture);
    }
    return 0;
}
