/*
 * Checks how a form derived from DataForm turns the text cells of a table row into typed values,
 * and which lines it logs for cells it cannot use. The tests put a map of cells into a one-row
 * table, pass that row to SetDataValues, ReadRow or a single column's Load, and compare Value()
 * with the lines held by a CapturingLogSink. Load touches one column and reports by its result,
 * while the other two fill the whole form, and ReadRow leaves nothing of an earlier row behind.
 * Optional columns, which have a fallback, go through the same checks.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "data/DataForm.h"
#include "data/TBool.h"
#include "data/TDateTime.h"
#include "data/TDouble.h"
#include "data/TFloat.h"
#include "data/TInt.h"
#include "data/TString.h"
#include "platform/core/CapturingLogSink.h"

namespace {

// One column of every type, in a known order.
class EveryTypeForm : public DataForm {
public:
    // The culture decides how numbers and dates are read. Invariant is the default, so only a test
    // about another culture passes one.
    explicit EveryTypeForm(const wr::Culture& culture = wr::Culture::Invariant())
        : DataForm(culture) {}
    // Each column is given the form and registers there as it is constructed. Members are
    // constructed in the order of declaration, after the base class, so this order becomes the
    // order of valueList and of the log lines. Moving a line here breaks the tests that check
    // either.
    TInt count{"count", *this};
    TString label{"label", *this};
    TFloat speed{"speed", *this};
    TDouble ratio{"ratio", *this};
    TBool enabled{"enabled", *this};
    TDateTime when{"when", *this};
};

using Cells = std::map<std::string, std::string>;

// A table of one row holding exactly these cells.
TableData Table(const Cells& cells) {
    TableData table;
    // Cells is a std::map, so the cells enter the row sorted by name and not in the form's order.
    // The tests read the row back as dicTableData.at(0).
    table.AddRow({cells.begin(), cells.end()});
    return table;
}

// The cells go beyond the plainest spelling: spaces around the integer and the bool, an exponent,
// a negative fraction, a capital in False and a time without seconds.
Cells GoodRow() {
    return {{"count", " 42 "},   {"label", "  Cat  "},   {"speed", "1.5e2"},
            {"ratio", "-0.125"}, {"enabled", " False "}, {"when", "2024-05-01 12:30"}};
}

TEST(DataForm, ColumnsRegisterInCreationOrder) {
    EveryTypeForm form;
    // The loop below indexes six entries, so a wrong size has to end the test here.
    ASSERT_EQ(form.valueList.size(), 6u);
    const char* names[] = {"count", "label", "speed", "ratio", "enabled", "when"};
    for (size_t i = 0; i < 6; ++i) {
        EXPECT_EQ(form.valueList[i]->Name(), names[i]);
    }
}

TEST(DataForm, FreshFormHoldsTheInitialValues) {
    EveryTypeForm form;
    EXPECT_EQ(form.count.Value(), 0);
    EXPECT_EQ(form.label.Value(), "");
    EXPECT_EQ(form.speed.Value(), 0.0f);
    EXPECT_EQ(form.ratio.Value(), 0.0);
    EXPECT_FALSE(form.enabled.Value());
    EXPECT_EQ(form.when.Value(), wr::DateTime{});
}

TEST(DataForm, ReadsEveryTypeWithoutMessages) {
    wr::CapturingLogSink log;
    EveryTypeForm form;
    form.SetDataValues(Table(GoodRow()).dicTableData.at(0));
    EXPECT_TRUE(log.Lines().empty());
    EXPECT_EQ(form.count.Value(), 42);
    // Outer spaces are part of a string's value, whereas the integer " 42 " is read without them.
    EXPECT_EQ(form.label.Value(), "  Cat  ");
    // 1.5e2 is 150, and both 150 and -0.125 are exact in binary, so plain equality is enough here.
    EXPECT_EQ(form.speed.Value(), 150.0f);
    EXPECT_EQ(form.ratio.Value(), -0.125);
    EXPECT_FALSE(form.enabled.Value());
    EXPECT_EQ(form.when.Value(), (wr::DateTime{2024, 5, 1, 12, 30, 0}));
}

TEST(DataForm, MissingColumnsAreLoggedInFormOrderAndTheRestIsRead) {
    wr::CapturingLogSink log;
    EveryTypeForm form;
    Cells row = GoodRow();
    // Removed in the reverse of the form's order, so the log order checked below cannot come from
    // the order of removal.
    row.erase("ratio");
    row.erase("count");
    form.SetDataValues(Table(row).dicTableData.at(0));
    ASSERT_EQ(log.Lines().size(), 2u);
    // The name is joined to the phrase without a space, and the whole text is compared, so any
    // change of wording shows up here.
    EXPECT_EQ(log.Lines()[0].text, "ERROR:countis not found in column");
    EXPECT_EQ(log.Lines()[1].text, "ERROR:ratiois not found in column");
    EXPECT_EQ(log.Count(wr::LogLevel::Error), 2);
    EXPECT_EQ(form.speed.Value(), 150.0f);
    EXPECT_EQ(form.label.Value(), "  Cat  ");
}

TEST(DataForm, RejectedCellsLogTheirPhraseAndKeepTheValue) {
    struct Case {
        const char* column;
        const char* cell;
        const char* line;
    };
    // Nearly right is still rejected: 4.0 is whole but not written as an integer, 2147483648 is
    // one more than an int32 holds, an empty cell is not zero, 1,5 has the wrong separator for the
    // invariant culture, and 1 does not stand for true.
    const Case cases[] = {
        {"count", "4.0", "ERROR:countis not integer value"},
        {"count", "2147483648", "ERROR:countis not integer value"},
        {"count", "", "ERROR:countis not integer value"},
        {"speed", "fast", "ERROR:speedis not float value"},
        {"ratio", "1,5", "ERROR:ratiois not double value"},
        {"enabled", "1", "ERROR:enabledis not bool value"},
        {"when", "tomorrow", "ERROR:whenis not DateTime value"},
    };
    for (const Case& c : cases) {
        // A new sink and a new form for each case keep the count at one line. The other five cells
        // stay good, so that line belongs to the changed cell.
        wr::CapturingLogSink log;
        EveryTypeForm form;
        Cells row = GoodRow();
        row[c.column] = c.cell;
        form.SetDataValues(Table(row).dicTableData.at(0));
        ASSERT_EQ(log.Lines().size(), 1u) << c.column << "=" << c.cell;
        EXPECT_EQ(log.Lines()[0].text, c.line);
        EXPECT_EQ(log.Lines()[0].level, wr::LogLevel::Error);
    }
    EveryTypeForm fresh;
    wr::CapturingLogSink log;
    // Loaded alone, the column reports the rejection by returning false, and the value stays at
    // the initial 0.
    EXPECT_FALSE(fresh.count.Load(Table({{"count", "4.0"}}).dicTableData.at(0)));
    EXPECT_EQ(fresh.count.Value(), 0);
}

TEST(DataForm, EmptyStringCellIsAcceptedSilently) {
    wr::CapturingLogSink log;
    EveryTypeForm form;
    // An empty cell is a valid string, unlike the empty integer cell rejected above, so Load
    // returns true.
    EXPECT_TRUE(form.label.Load(Table({{"label", ""}}).dicTableData.at(0)));
    EXPECT_EQ(form.label.Value(), "");
    EXPECT_TRUE(log.Lines().empty());
}

TEST(DataForm, SecondLoadFromARowWithoutTheColumnKeepsTheFirstValue) {
    wr::CapturingLogSink log;
    EveryTypeForm form;
    ASSERT_TRUE(form.count.Load(Table({{"count", "7"}}).dicTableData.at(0)));
    // This row has a cell, but under another name. Load fails without touching the value, so the 7
    // from the first row remains.
    EXPECT_FALSE(form.count.Load(Table({{"other", "9"}}).dicTableData.at(0)));
    EXPECT_EQ(form.count.Value(), 7);
    EXPECT_EQ(log.Count(wr::LogLevel::Error, "ERROR:countis not found in column"), 1);
}

// The managers read a whole table with one form: each row must read as a fresh form would, so a
// missing or rejected cell gives the initial value, not the row before's.
TEST(DataForm, ReadRowGivesWhatAFreshFormGives) {
    wr::CapturingLogSink log;
    EveryTypeForm reused;
    // The first row leaves 42 in count and "  Cat  " in label, so anything carried over would be
    // seen after the second read.
    reused.ReadRow(Table(GoodRow()).dicTableData.at(0));
    Cells bad = GoodRow();
    bad.erase("label");
    bad["count"] = "many";
    bad["speed"] = "2.5";
    reused.ReadRow(Table(bad).dicTableData.at(0));
    EveryTypeForm fresh;
    fresh.SetDataValues(Table(bad).dicTableData.at(0));
    EXPECT_EQ(reused.count.Value(), fresh.count.Value());
    EXPECT_EQ(reused.count.Value(), 0);
    EXPECT_EQ(reused.label.Value(), "");
    EXPECT_EQ(reused.speed.Value(), 2.5f);
    EXPECT_EQ(reused.when.Value(), fresh.when.Value());
    // Both forms read the bad row under the same sink, so each complaint comes twice, once from
    // reused and once from fresh.
    EXPECT_EQ(log.Count(wr::LogLevel::Error, "ERROR:countis not integer value"), 2);
    EXPECT_EQ(log.Count(wr::LogLevel::Error, "ERROR:labelis not found in column"), 2);
}

TEST(DataForm, CommaCultureReadsCommaDecimalsAndRejectsThePoint) {
    const wr::Culture german = wr::Culture::FromLocaleName("de_DE.UTF-8");
    wr::CapturingLogSink log;
    EveryTypeForm form(german);
    Cells row = GoodRow();
    // speed and ratio use opposite separators, so one row shows both sides: 1,5 is read as 1.5,
    // while 1.5 is refused and leaves ratio at 0.
    row["speed"] = "1,5";
    row["ratio"] = "1.5";
    row["when"] = "01.05.2024 12:30";
    form.SetDataValues(Table(row).dicTableData.at(0));
    EXPECT_EQ(form.speed.Value(), 1.5f);
    EXPECT_EQ(form.ratio.Value(), 0.0);
    EXPECT_EQ(form.when.Value(), (wr::DateTime{2024, 5, 1, 12, 30, 0}));
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0].text, "ERROR:ratiois not double value");

    // The same cells under the invariant culture: the game's own tables always read this way.
    wr::CapturingLogSink invariantLog;
    EveryTypeForm invariant;
    invariant.SetDataValues(Table(row).dicTableData.at(0));
    // The outcome is swapped: 1,5 is now refused and 1.5 is read. Only the line about speed is
    // counted.
    EXPECT_EQ(invariant.speed.Value(), 0.0f);
    EXPECT_EQ(invariant.ratio.Value(), 1.5);
    EXPECT_EQ(invariantLog.Count(wr::LogLevel::Error, "ERROR:speedis not float value"), 1);
}

}  // namespace

namespace {

// One optional column of every type beside a required one, each with a fallback that is not
// the type's zero, so that a value left at zero is told apart from the fallback.
class OptionalColumnsForm : public DataForm {
public:
    // Without a third argument a column is required. A third argument makes it optional and is its
    // fallback.
    TInt count{"count", *this};
    TInt level{"level", *this, 3};
    TString pattern{"pattern", *this, "single"};
    TFloat speed{"speed", *this, 2.5f};
    TDouble ratio{"ratio", *this, 0.75};
    TBool enabled{"enabled", *this, true};
    TDateTime when{"when", *this, wr::DateTime{2020, 1, 2, 3, 4, 5}};
};

}  // namespace

TEST(DataForm, OptionalColumnsLeftOutReadTheirFallbackSilentlyAndRequiredOnesAreStillReported) {
    struct Case {
        Cells cells;
        // The expected result of SetDataValues: false when a required cell is missing, while
        // optional cells left out do not count against it.
        bool allRead;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        // A sheet written before the optional columns existed.
        {{{"count", "7"}}, true, {}},
        // The required column left out is reported as ever, the optional ones are not.
        {{{"other", "1"}}, false, {"ERROR:countis not found in column"}},
    };
    for (const Case& c : cases) {
        // Each case goes through both ways of reading a whole row, which must log the same lines
        // and give the same values. Only SetDataValues has its result checked.
        for (const bool wholeRows : {false, true}) {
            wr::CapturingLogSink log;
            OptionalColumnsForm form;
            // The table needs a name because row refers into it; a reference into a temporary
            // table would dangle after the statement.
            const TableData table = Table(c.cells);
            const TableData::Row& row = table.dicTableData.at(0);
            bool allRead = true;
            if (wholeRows) {
                form.ReadRow(row);
            } else {
                allRead = form.SetDataValues(row);
            }
            std::vector<std::string> lines;
            for (const auto& line : log.Lines()) {
                lines.push_back(line.text);
            }
            EXPECT_EQ(lines, c.lines) << c.cells.begin()->first;
            if (!wholeRows) {
                EXPECT_EQ(allRead, c.allRead) << c.cells.begin()->first;
            }
            EXPECT_EQ(form.level.Value(), 3);
            EXPECT_EQ(form.pattern.Value(), "single");
            EXPECT_EQ(form.speed.Value(), 2.5f);
            EXPECT_EQ(form.ratio.Value(), 0.75);
            EXPECT_TRUE(form.enabled.Value());
            EXPECT_EQ(form.when.Value(), (wr::DateTime{2020, 1, 2, 3, 4, 5}));
        }
    }
}

TEST(DataForm, OptionalColumnsThatArePresentAreReadAndCheckedLikeAnyOther) {
    wr::CapturingLogSink log;
    OptionalColumnsForm form;
    // Every optional cell differs from its fallback, for example level 9 against 3, so a cell that
    // was skipped would be noticed.
    form.ReadRow(Table({{"count", "1"},
                        {"level", "9"},
                        {"pattern", "wall"},
                        {"speed", "4"},
                        {"ratio", "0.5"},
                        {"enabled", "false"},
                        {"when", "2024-05-01 12:30"}})
                     .dicTableData.at(0));
    EXPECT_TRUE(log.Lines().empty());
    EXPECT_EQ(form.level.Value(), 9);
    EXPECT_EQ(form.pattern.Value(), "wall");
    EXPECT_EQ(form.speed.Value(), 4.0f);
    EXPECT_EQ(form.ratio.Value(), 0.5);
    EXPECT_FALSE(form.enabled.Value());

    // A damaged cell of an optional column is an error like any other, and the next row read
    // with the same form holds the fallback, as a fresh form would, not the row before's value.
    form.ReadRow(Table({{"count", "1"}, {"level", "high"}}).dicTableData.at(0));
    EXPECT_EQ(log.Count(wr::LogLevel::Error, "ERROR:levelis not integer value"), 1);
    // The other optional cells are absent from this row too, yet the damaged level gives the only
    // line.
    EXPECT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(form.level.Value(), 3);
    EXPECT_EQ(form.pattern.Value(), "single");
    EXPECT_EQ(form.speed.Value(), 2.5f);
    EXPECT_TRUE(form.enabled.Value());

    // One column read alone: a row without the optional cell keeps the value, silently.
    EXPECT_TRUE(form.level.Load(Table({{"level", "5"}}).dicTableData.at(0)));
    // An absent optional cell counts as success, where the required count returned false. The
    // value stays at 5 and does not go back to the fallback 3, because Load does not reset the
    // column first.
    EXPECT_TRUE(form.level.Load(Table({{"other", "1"}}).dicTableData.at(0)));
    EXPECT_EQ(form.level.Value(), 5);
    EXPECT_EQ(log.Lines().size(), 1u);
}
