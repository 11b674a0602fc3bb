#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "data/TableRow.h"
#include "data/TableRows.h"

// One parsed table: rows keyed 0, 1, 2, ... in the order they were accepted, each a map from
// column name to cell text.
class TableData {
public:
    // Names a table everywhere: the sheet in the online export, the built-in file under
    // "Table/", and the completion report to GameManager.
    enum class GoogleDocsID : int32_t {
        STAGE = 2013985227,
        CONFIG = 0,
        LOCALIZATION = 1391482172,
    };
    static constexpr std::array<GoogleDocsID, 3> kAllGoogleDocsIDs = {
        GoogleDocsID::STAGE, GoogleDocsID::CONFIG, GoogleDocsID::LOCALIZATION};

    // The most rows a table of the game is read with: the shipped ones have a few dozen, and a
    // sheet of millions of rows would only fill memory and the loading time.
    static constexpr std::size_t kMaxRowsRead = 10000;
    // True, with one error line, when a table manager is at row `rowsRead` (counted from 0) and
    // must stop: the rows from there on are left unread.
    static bool RowLimitReached(std::size_t rowsRead, std::string_view table);

    using Row = TableRow;

    TableRows dicTableData;

    // Appends the rows of a whole text. Line 0 names the columns, line 1 is free for notes,
    // every later line is a row. Bad lines are logged and skipped; parsing never stops early.
    void LoadRawText(std::string_view rawData);
    // The same, keeping the text itself as the table's buffer when the table is still empty:
    // no copy of a large table.
    void LoadRawText(std::string&& rawData);
    void LoadRawText(const char* rawData) { LoadRawText(std::string_view(rawData)); }

    // Appends one row of these cells under these column names, with no line breaks expanded:
    // rows whose cells no table text can hold (a comma, a real line feed), for tests. As in every
    // cell, carriage returns and double quotes at the ends do not count.
    void AddRow(const std::vector<std::pair<std::string, std::string>>& cells);

    // The text without the byte-order mark that spreadsheet exports may start with: it would
    // become part of the first column's name and break every row.
    static std::string_view WithoutByteOrderMark(std::string_view text) {
        return text.starts_with("\xEF\xBB\xBF") ? text.substr(3) : text;
    }

    // The column names of a header line, trimmed, repeated names included.
    static std::vector<std::string> ColumnNames(std::string_view header);

    // Removes carriage returns and double quotes, in any number and mix, from both ends.
    static std::string Trim(std::string_view text);

    static std::string IdText(GoogleDocsID id) { return std::to_string(static_cast<int32_t>(id)); }

private:
    // Starts a segment of rows under these column names; returns the repeated-name messages,
    // by column, empty for a column whose name is the first of its kind.
    std::vector<std::string> BeginSegment(std::vector<std::string> names);
    void AppendCell(std::string_view cell);
    // Parses the body, already at `base` in the table's buffer and followed by one separator.
    void ParseBody(std::size_t base, std::size_t size, std::vector<std::string> names);
};
