#include "data/TableRow.h"

#include <stdexcept>

#include "data/TableRows.h"

std::optional<std::string_view> TableRow::Find(std::string_view name, std::size_t position) const {
    const TableRows::Segment& s = rows_->segments_[segment_];
    const std::size_t columns = s.names.size();
    if (position < columns) {
        if (s.matched[position] == name.data() || s.names[position] == name) {
            s.matched[position] = name.data();
            return rows_->Cell(firstCell_ + s.firstOfName[position]);
        }
    }
    for (std::size_t j = 0; j < columns; ++j) {
        if (s.names[j] == name) {
            return rows_->Cell(firstCell_ + j);
        }
    }
    return std::nullopt;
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
        cells.emplace(s.names[j], rows_->Cell(firstCell_ + j));
    }
    return cells;
}
