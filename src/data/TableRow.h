#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

class TableRows;

// One row of a parsed table, seen in place: a map from column name to cell text that copies
// nothing. Valid while the table it comes from is alive and unchanged. Where the header repeats
// a name, the row holds the cell of the first column with that name, as a map would.
class TableRow {
public:
    TableRow(const TableRows& rows, std::size_t segment, std::size_t firstCell, std::uint64_t id)
        : rows_(&rows), segment_(segment), firstCell_(firstCell), id_(id) {}

    // The cell under the column name, or nothing. `position` is where the column is expected
    // (a row form's own order); a wrong guess only costs a search.
    std::optional<std::string_view> Find(std::string_view name,
                                         std::size_t position = kAnywhere) const;
    bool contains(std::string_view name) const { return Find(name).has_value(); }
    // The cell, or std::out_of_range as from a map.
    std::string_view at(std::string_view name) const;
    // Distinct column names.
    std::size_t size() const;

    // The pieces of Find for a reader of many rows: the column of a name (kAnywhere when
    // there is none), the cell of a column, and the identity of the rows that share columns
    // (one parsed text), unique for the life of the program.
    std::size_t ColumnOf(std::string_view name, std::size_t position = kAnywhere) const;
    std::string_view CellAt(std::size_t column) const;
    std::uint64_t SegmentId() const { return id_; }
    // Columns as the header lists them, repeated names included, and the name of one.
    std::size_t Columns() const;
    const std::string& ColumnName(std::size_t column) const;

    // Every cell of the row by column, found once: a reader of a whole row then needs neither
    // the table nor a bounds check per cell. Valid as long as the row is.
    class CellView {
    public:
        // The cell, trimmed as CellAt trims it; `column` below the row's Columns().
        std::string_view operator[](std::size_t column) const {
            return Trimmed(text_ + starts_[column], text_ + starts_[column + 1] - 1);
        }

    private:
        friend class TableRow;
        CellView(const char* text, const uint32_t* starts) : text_(text), starts_(starts) {}
        const char* text_;
        const uint32_t* starts_;
    };
    CellView View() const;

    // Every cell by column name, copied: for printing and comparing, not for the game's reads.
    std::map<std::string, std::string> Cells() const;

    static constexpr std::size_t kAnywhere = static_cast<std::size_t>(-1);

    // The text without the carriage returns and double quotes at its ends, which never count
    // in a cell. Both are below every digit and letter, so one comparison passes nearly every
    // cell at each end.
    static std::string_view Trimmed(const char* begin, const char* end) {
        const auto trimmed = [](char c) { return c == '\r' || c == '"'; };
        if (begin < end && static_cast<unsigned char>(*begin) <= '"') {
            while (begin < end && trimmed(*begin)) {
                ++begin;
            }
        }
        if (begin < end && static_cast<unsigned char>(end[-1]) <= '"') {
            while (end > begin && trimmed(end[-1])) {
                --end;
            }
        }
        return std::string_view(begin, static_cast<std::size_t>(end - begin));
    }

private:
    const TableRows* rows_;
    std::size_t segment_;
    std::size_t firstCell_;
    std::uint64_t id_;  // the segment's, read for every cell
};
