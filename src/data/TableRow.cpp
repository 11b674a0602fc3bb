/*
 * Looks up a row's cells by column name. A row holds only a pointer and indexes, so each lookup
 * goes through its segment in TableRows, where the header names are kept once for all its rows.
 */
#include "data/TableRow.h"

#include <stdexcept>

#include "data/TableRows.h"

std::size_t TableRow::ColumnOf(std::string_view name, std::size_t position) const {
    const TableRows::Segment& s = rows_->segments_[segment_];
    const std::size_t columns = s.names.size();
    if (position < columns && s.names[position] == name) {
        // With columns a, b, a, a guess of position 2 for a gives column 0, the same answer as the
        // search below.
        return s.firstOfName[position];
    }
    for (std::size_t j = 0; j < columns; ++j) {
        if (s.names[j] == name) {
            return j;
        }
    }
    return kAnywhere;
}

std::optional<std::string_view> TableRow::Find(std::string_view name, std::size_t position) const {
    const std::size_t column = ColumnOf(name, position);
    if (column == kAnywhere) {
        return std::nullopt;
    }
    return CellAt(column);
}

std::string_view TableRow::at(std::string_view name) const {
    std::optional<std::string_view> cell = Find(name);
    if (!cell) {
        throw std::out_of_range("row has no column " + std::string(name));
    }
    return *cell;
}

std::size_t TableRow::size() const {
    return rows_->segments_[segment_].distinctNames;
}

std::map<std::string, std::string> TableRow::Cells() const {
    const TableRows::Segment& s = rows_->segments_[segment_];
    std::map<std::string, std::string> cells;
    for (std::size_t j = 0; j < s.names.size(); ++j) {
        // emplace keeps an existing entry, so a repeated name shows its first column here too.
        cells.emplace(s.names[j], rows_->Cell(firstCell_ + j));
    }
    return cells;
}
