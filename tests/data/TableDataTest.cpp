/*
 * Feeds short comma-separated texts to `TableData::LoadRawText` and checks the resulting rows and
 * the Error lines that a `CapturingLogSink` collects. A text's first line names the columns, its
 * second is passed over, and later lines become rows under keys counting up from 0. One list of
 * cases runs through two parameterized tests, the second comparing a viewed text with a
 * handed-over one. Random long texts are compared with a plain reference reader, `ReadLineByLine`,
 * and the last test loads a huge cell on another thread under a time limit.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <future>
#include <map>
#include <memory>
#include <random>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "data/TableData.h"
#include "platform/core/CapturingLogSink.h"

namespace {

using Rows = std::vector<std::map<std::string, std::string>>;

// One input with its full expected outcome. `name` becomes part of the test's name, so it has to
// be unique and made of letters and digits.
struct TableCase {
    const char* name;
    std::string text;
    // The position in this vector is the key the row must get.
    Rows rows;
    // Whole texts in logged order, so a repeated message is listed once per occurrence.
    std::vector<std::string> errors;
};

constexpr const char* kLength = "Table Name length is not matching for Data Length";

// The cell count decides whether a line is kept. After "1,2\n" an empty last line remains: it has
// one cell against two names and is logged as a mismatch, while with a single column the same
// empty line is a blank cell and is skipped silently. A repeated name is logged once per row, with
// its index and the column count: for "k,v,k" the third cell is dropped as "[2/3]".
std::vector<TableCase> Cases() {
    return {
        {"EmptyText", "", {}, {}},
        {"SingleLine", "a,b", {}, {}},
        {"HeaderAndNoteOnly", "a,b\nnote line, anything", {}, {}},
        {"NoteLineNeverExamined", "a,b\n\"x,y,z,,\n1,2", {{{"a", "1"}, {"b", "2"}}}, {}},
        {"CrLfEqualsLf",
         "a,b\r\nx\r\n1,2\r\n3,4",
         {{{"a", "1"}, {"b", "2"}}, {{"a", "3"}, {"b", "4"}}},
         {}},
        {"FinalLineFeedMultiColumn", "a,b\nx\n1,2\n", {{{"a", "1"}, {"b", "2"}}}, {kLength}},
        {"FinalLineFeedOneColumn", "a\nx\n1\n", {{{"a", "1"}}}, {}},
        {"EmptyFirstCellInMultiColumnKept",
         "a,b\nx\n,2\n\"\",",
         {{{"a", ""}, {"b", "2"}}, {{"a", ""}, {"b", ""}}},
         {}},
        {"OneColumnBlankAndQuoteOnlyLinesSkipped", "a\nx\n\"\"\n\r\n2", {{{"a", "2"}}}, {}},
        {"QuotedCommaSplits", "a,b\nx\n\"1,5\",2\n3,4", {{{"a", "3"}, {"b", "4"}}}, {kLength}},
        {"TrailingCommaRejected", "a,b\nx\n1,2,\n3,4", {{{"a", "3"}, {"b", "4"}}}, {kLength}},
        {"TrailingCommaOnBothGivesEmptyColumn",
         "a,b,\nx\n1,2,",
         {{{"a", "1"}, {"b", "2"}, {"", ""}}},
         {}},
        {"QuotesOnlyStrippedAtEnds",
         "a,b\nx\n\"\"\"x\"\"\",say \"\"hi\"\" now",
         {{{"a", "x"}, {"b", "say \"\"hi\"\" now"}}},
         {}},
        {"MixedCrAndQuotesTrimmed",
         "\"a\r\",b\nx\n\r\"1\"\r,\"\r2",
         {{{"a", "1"}, {"b", "2"}}},
         {}},
        {"SpacesAndTabsStay", " a,a\nx\n 1 ,\t2\t", {{{" a", " 1 "}, {"a", "\t2\t"}}}, {}},
        {"KeysGaplessAfterRejectedLine",
         "a,b\nx\n1,2\nbad\n3,4",
         {{{"a", "1"}, {"b", "2"}}, {{"a", "3"}, {"b", "4"}}},
         {kLength}},
        {"RepeatedHeaderKeepsFirstCellPerRow",
         "k,v,k\nx\n1,2,3\n4,5,6",
         {{{"k", "1"}, {"v", "2"}}, {{"k", "4"}, {"v", "5"}}},
         {"[2/3]kis Already Exist", "[2/3]kis Already Exist"}},
        {"RepeatedHeaderAfterTrim", "\"k\",k\nx\n1,2", {{{"k", "1"}}}, {"[1/2]kis Already Exist"}},
        {"BackslashNInCellsOnly",
         "a\\nb,c\nx\nline1\\nline2\\n,\\\\n",
         {{{"a\\nb", "line1\nline2\n"}, {"c", "\\\n"}}},
         {}},
        {"KoreanCellsKept",
         "index,korea\nx\n1,안녕하세요 고양이",
         {{{"index", "1"}, {"korea", "안녕하세요 고양이"}}},
         {}},
        {"ColumnNamesCaseSensitive", "Key,key\nx\n1,2", {{{"Key", "1"}, {"key", "2"}}}, {}},
    };
}

class TableTextFormat : public testing::TestWithParam<TableCase> {};

TEST_P(TableTextFormat, RowsAndErrorLines) {
    const TableCase& c = GetParam();
    wr::CapturingLogSink log;
    TableData table;
    table.LoadRawText(c.text);

    // Has to be an ASSERT: equal sizes keep the `c.rows` index below in range.
    ASSERT_EQ(table.dicTableData.size(), c.rows.size());
    int32_t key = 0;
    for (const auto& [rowKey, row] : table.dicTableData) {
        // Iteration must yield 0, 1, 2 and so on, so a rejected line may not use up a key.
        EXPECT_EQ(rowKey, key);
        EXPECT_EQ(row.Cells(), c.rows[static_cast<size_t>(key)]) << "row " << key;
        ++key;
    }
    std::vector<std::string> lines;
    for (const auto& line : log.Lines()) {
        EXPECT_EQ(line.level, wr::LogLevel::Error) << line.text;
        lines.push_back(line.text);
    }
    EXPECT_EQ(lines, c.errors);
}

// The loader hands its text over to the table instead of copying it: the same rows and lines.
TEST_P(TableTextFormat, AHandedOverTextGivesTheSameRowsAndLines) {
    const TableCase& c = GetParam();
    wr::CapturingLogSink viewLog;
    TableData viewed;
    viewed.LoadRawText(std::string_view(c.text));
    wr::CapturingLogSink movedLog;
    TableData moved;
    // The case is const and shared by both tests, so a temporary copy is handed over.
    moved.LoadRawText(std::string(c.text));
    ASSERT_EQ(moved.dicTableData.size(), viewed.dicTableData.size());
    for (const auto& [key, row] : viewed.dicTableData) {
        EXPECT_EQ(moved.dicTableData.at(key).Cells(), row.Cells()) << "row " << key;
    }
    // In cases that log errors, the counts agree only if the second load's lines reach `movedLog`
    // and not the still living `viewLog` as well.
    EXPECT_EQ(movedLog.Lines().size(), viewLog.Lines().size());
}

INSTANTIATE_TEST_SUITE_P(Cases, TableTextFormat, testing::ValuesIn(Cases()),
                         [](const testing::TestParamInfo<TableCase>& param) {
                             return param.param.name;
                         });

// The first text fills keys 0 and 1, so the single row of the second gets key 2, with its own
// columns.
TEST(TableData, ParsingAppendsUnderTheNextKeys) {
    TableData table;
    table.LoadRawText("a\nx\n1\n2");
    table.LoadRawText("a,b\nx\n3,4");
    ASSERT_EQ(table.dicTableData.size(), 3u);
    EXPECT_EQ(table.dicTableData.at(1).at("a"), "2");
    EXPECT_EQ(table.dicTableData.at(2).at("b"), "4");
}

// Texts appended one after another keep their own columns, and what one text rejects at its end
// or start never runs into the cells of another.
TEST(TableData, AppendedTextsKeepTheirCellsApart) {
    wr::CapturingLogSink log;
    TableData table;
    // "1," is kept with an empty second cell; "bad" and the pair of quotes have one cell each,
    // giving two of the four errors counted below.
    table.LoadRawText("a,b\nx\n1,\nbad\n\"\"");
    // One column, so the empty line is skipped without an error and two rows are added.
    table.LoadRawText("c\nx\n\n\"q\"\r\nlast\\n");
    table.LoadRawText("a,b\nx\nskipped");
    // The lone comma is a row of two empty cells; the empty line after the last line feed is the
    // fourth error, after "skipped" gave the third.
    table.LoadRawText(std::string("d,e\nx\n,\n5,6\r\n"));
    ASSERT_EQ(table.dicTableData.size(), 5u);
    using CellMap = std::map<std::string, std::string>;
    EXPECT_EQ(table.dicTableData.at(0).Cells(), (CellMap{{"a", "1"}, {"b", ""}}));
    EXPECT_EQ(table.dicTableData.at(1).Cells(), (CellMap{{"c", "q"}}));
    EXPECT_EQ(table.dicTableData.at(2).Cells(), (CellMap{{"c", "last\n"}}));
    EXPECT_EQ(table.dicTableData.at(3).Cells(), (CellMap{{"d", ""}, {"e", ""}}));
    EXPECT_EQ(table.dicTableData.at(4).Cells(), (CellMap{{"d", "5"}, {"e", "6"}}));
    EXPECT_EQ(table.dicTableData.at(4).at("e"), "6");
    EXPECT_FALSE(table.dicTableData.at(4).contains("a"));
    EXPECT_THROW(table.dicTableData.at(5), std::out_of_range);
    EXPECT_EQ(log.Count(wr::LogLevel::Error, "Table Name length"), 4);
}

// The reading of a text the slow way: line by line, cell by cell, each line break expanded
// before the ends are trimmed.
Rows ReadLineByLine(const std::string& text, int& rejected) {
    // Returns one part more than there are separators, so an empty line gives one empty part and
    // `lines[0]` below exists even for an empty text.
    const auto split = [](const std::string& line, char by) {
        std::vector<std::string> parts;
        std::size_t start = 0;
        for (std::size_t at; (at = line.find(by, start)) != std::string::npos; start = at + 1) {
            parts.push_back(line.substr(start, at - start));
        }
        parts.push_back(line.substr(start));
        return parts;
    };
    const auto trimmed = [](std::string cell) {
        const auto edge = [](char c) { return c == '\r' || c == '"'; };
        while (!cell.empty() && edge(cell.back())) {
            cell.pop_back();
        }
        std::size_t first = 0;
        while (first < cell.size() && edge(cell[first])) {
            ++first;
        }
        return cell.substr(first);
    };
    const std::vector<std::string> lines = split(text, '\n');
    std::vector<std::string> names = split(lines[0], ',');
    for (std::string& name : names) {
        name = trimmed(name);
    }
    Rows rows;
    rejected = 0;
    // Starts past the names and the note line; a text with fewer than three lines gives no rows.
    for (std::size_t i = 2; i < lines.size(); ++i) {
        std::vector<std::string> cells = split(lines[i], ',');
        if (cells.size() != names.size()) {
            ++rejected;
            continue;
        }
        // Blank lines of a one-column text are dropped but not counted as rejected, since no error
        // is expected for them.
        if (names.size() == 1 && trimmed(cells[0]).empty()) {
            continue;
        }
        std::map<std::string, std::string> row;
        for (std::size_t j = 0; j < cells.size(); ++j) {
            std::string expanded;
            for (std::size_t k = 0; k < cells[j].size(); ++k) {
                // For two backslashes and an n, the first backslash is copied and the second joins
                // the n to form a line feed.
                if (cells[j][k] == '\\' && k + 1 < cells[j].size() && cells[j][k + 1] == 'n') {
                    expanded += '\n';
                    ++k;
                } else {
                    expanded += cells[j][k];
                }
            }
            // `emplace` leaves an existing entry alone, so the first cell wins under a repeated
            // name.
            row.emplace(names[j], trimmed(expanded));
        }
        rows.push_back(row);
    }
    return rows;
}

// Texts of many kilobytes, so that commas, line feeds, backslashes, rejected lines and the end
// of the text fall on every byte of the row scan's blocks, read both ways and compared with
// the slow reading.
TEST(TableData, LongTextsReadAsLineByLine) {
    // A fixed seed makes each run produce the same texts, so a failing round can be repeated.
    std::mt19937 random(11);
    // No piece holds a comma or line feed, so only the loops below shape the lines. A lone
    // backslash followed by "n" also forms a line break.
    const std::vector<std::string> pieces = {"7",   "42", "-0.25", "Drizzle", "\"",          "\r",
                                             "\\n", "\\", "n",     " ",       "\xEA\xB3\xA0"};
    for (int round = 0; round < 24; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        const std::size_t columns = 1 + random() % 5;
        std::string text;
        for (std::size_t j = 0; j < columns; ++j) {
            text += (j == 0 ? "" : ",") + std::string("c") + std::to_string(j);
        }
        text += "\nnotes, anything\n";
        const std::size_t size = 1000 + random() % 9000;
        while (text.size() < size) {
            // Mostly whole lines; one in eight has a cell too many or too few.
            std::size_t fields = columns;
            if (random() % 8 == 0) {
                // With one column this can be zero fields: an empty line, which is skipped and not
                // rejected.
                fields = random() % 2 == 0 ? columns + 1 : columns - 1;
            }
            for (std::size_t j = 0; j < fields; ++j) {
                text += j == 0 ? "" : ",";
                for (std::size_t k = random() % 4; k > 0; --k) {
                    text += pieces[random() % pieces.size()];
                }
            }
            text += '\n';
        }
        if (random() % 2 == 0) {
            text.pop_back();  // with and without a last line feed
        }
        int rejected = 0;
        const Rows expected = ReadLineByLine(text, rejected);
        wr::CapturingLogSink log;
        TableData viewed;
        viewed.LoadRawText(std::string_view(text));
        TableData moved;
        moved.LoadRawText(std::string(text));
        ASSERT_EQ(viewed.dicTableData.size(), expected.size());
        ASSERT_EQ(moved.dicTableData.size(), expected.size());
        for (const auto& [key, row] : viewed.dicTableData) {
            ASSERT_EQ(row.Cells(), expected[static_cast<std::size_t>(key)]) << "row " << key;
            ASSERT_EQ(moved.dicTableData.at(key).Cells(), row.Cells()) << "row " << key;
        }
        // One sink covers both loads, so each rejected line is logged twice.
        EXPECT_EQ(log.Count(wr::LogLevel::Error, kLength), 2 * rejected);
    }
}

TEST(TableData, IdentifiersAndTheirDecimalNames) {
    EXPECT_EQ(TableData::IdText(TableData::GoogleDocsID::STAGE), "2013985227");
    EXPECT_EQ(TableData::IdText(TableData::GoogleDocsID::CONFIG), "0");
    EXPECT_EQ(TableData::IdText(TableData::GoogleDocsID::LOCALIZATION), "1391482172");
    EXPECT_EQ(TableData::kAllGoogleDocsIDs.size(), 3u);
}

// A cell of 16 MB (the most `tables check` reads) made of line breaks: expanding them must be
// one pass. Replacing pair by pair moved the rest of the cell each time (a 2 MB cell took 20 s,
// this one would take hours), so the check is that it ends at all: the bound is a hang
// detector hundreds of times above a linear run, not a speed goal.
TEST(TableData, ExpandingLineBreaksInAHugeCellEnds) {
    std::string cell;
    cell.reserve(16u << 20);
    while (cell.size() < (16u << 20)) {
        cell += "ab\\n";
    }
    // Shared ownership, because after a timeout the detached thread still uses the text, table and
    // promise when the test has returned.
    auto text = std::make_shared<const std::string>("a,b\nx\n" + cell + ",z");
    auto table = std::make_shared<TableData>();
    auto done = std::make_shared<std::promise<void>>();
    std::future<void> finished = done->get_future();
    // Detached, so that a hang fails this test instead of holding the whole binary.
    std::thread([text, table, done] {
        table->LoadRawText(*text);
        done->set_value();
    }).detach();
    // On a timeout this returns before the table is read, as the thread may still be writing it;
    // once ready, the load is complete and visible here.
    ASSERT_EQ(finished.wait_for(std::chrono::seconds(60)), std::future_status::ready);
    ASSERT_EQ(table->dicTableData.size(), 1u);
    const std::string_view expanded = table->dicTableData.at(0).at("a");
    // Each four-character piece shrinks to three: 16777216 characters become 12582912, with
    // 4194304 line feeds.
    ASSERT_EQ(expanded.size(), cell.size() / 4 * 3);
    EXPECT_EQ(expanded.substr(0, 6), "ab\nab\n");
    EXPECT_EQ(std::count(expanded.begin(), expanded.end(), '\n'),
              static_cast<std::ptrdiff_t>(cell.size() / 4));
}

}  // namespace
