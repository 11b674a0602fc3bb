#include "data/TableData.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <exception>
#include <limits>
#include <stdexcept>

#include "data/MarkScanner.h"
#include "platform/core/Log.h"
#include "platform/text/TextSplitter.h"

namespace {

bool IsTrimmed(char c) {
    return c == '\r' || c == '"';
}

// The next line feed from `from`, or the end of the text.
std::size_t LineEnd(std::string_view text, std::size_t from) {
    const void* at = std::memchr(text.data() + from, '\n', text.size() - from);
    return at == nullptr ? text.size()
                         : static_cast<std::size_t>(static_cast<const char*>(at) - text.data());
}

}  // namespace

bool TableData::RowLimitReached(std::size_t rowsRead, std::string_view table) {
    if (rowsRead < kMaxRowsRead) {
        return false;
    }
    wr::Log::Error(std::string(table) + " table: rows after the " + std::to_string(kMaxRowsRead) +
                   "th are not read");
    return true;
}

std::vector<std::string> TableData::ColumnNames(std::string_view header) {
    std::vector<std::string> names;
    wr::TextSplitter fields(header, ",");
    for (std::string_view field; fields.Next(field);) {
        names.push_back(Trim(field));
    }
    return names;
}

std::string TableData::Trim(std::string_view text) {
    return std::string(TableRow::Trimmed(text.data(), text.data() + text.size()));
}

std::vector<std::string> TableData::BeginSegment(std::vector<std::string> names) {
    TableRows::Segment segment;
    const std::size_t count = names.size();
    std::vector<std::string> repeated(count);
    segment.firstOfName.resize(count);
    static std::atomic<std::uint64_t> lastId{0};
    segment.id = ++lastId;
    for (std::size_t j = 0; j < count; ++j) {
        const auto first =
            std::find(names.begin(), names.begin() + static_cast<std::ptrdiff_t>(j), names[j]);
        segment.firstOfName[j] = static_cast<uint32_t>(first - names.begin());
        if (segment.firstOfName[j] == j) {
            ++segment.distinctNames;
        } else {
            repeated[j] = "[" + std::to_string(j) + "/" + std::to_string(count) + "]" + names[j] +
                          "is Already Exist";
        }
    }
    segment.names = std::move(names);
    segment.firstRow = dicTableData.rowCount_;
    segment.firstCell = dicTableData.CellCount();
    dicTableData.segments_.push_back(std::move(segment));
    return repeated;
}

namespace {

// Makes every backslash-n pair of a line's cells a line feed, in place: the rest of the cell
// moves up and the bytes freed at its end become carriage returns, which reading trims. One
// pass over each cell that has a pair, so a long cell costs its length once.
void ExpandLineBreaks(char* text, char* end) {
    char* at = text;
    while ((at = static_cast<char*>(std::memchr(at, '\\', static_cast<std::size_t>(end - at)))) !=
           nullptr) {
        if (at + 1 == end || at[1] != 'n') {
            ++at;
            continue;
        }
        char* out = at;
        char* in = at;
        while (in < end && *in != ',') {
            if (*in == '\\' && in + 1 < end && in[1] == 'n') {
                *out++ = '\n';
                in += 2;
            } else {
                *out++ = *in++;
            }
        }
        std::memset(out, '\r', static_cast<std::size_t>(in - out));
        at = in;
    }
}

}  // namespace

void TableData::AppendCell(std::string_view cell) {
    std::string& text = dicTableData.text_;
    if (cell.size() + 1 >= std::numeric_limits<uint32_t>::max() - text.size()) {
        throw std::length_error("table text larger than 4 GiB");
    }
    auto& starts = dicTableData.starts_;
    if (!starts.empty()) {
        text.push_back('\r');  // ends the cell before
        starts.pop_back();     // the end mark, written again after this cell
    }
    starts.push_back(static_cast<uint32_t>(text.size()));
    text.append(cell);
    starts.push_back(static_cast<uint32_t>(text.size() + 1));
}

namespace {

// The column names of the header, or false when the text has fewer than three lines (no rows).
bool ReadHeader(std::string_view rawData, std::vector<std::string>& names, std::size_t& bodyStart) {
    const std::size_t headerEnd = LineEnd(rawData, 0);
    if (headerEnd == rawData.size()) {
        return false;
    }
    const std::size_t notesEnd = LineEnd(rawData, headerEnd + 1);
    if (notesEnd == rawData.size()) {
        return false;
    }
    names = TableData::ColumnNames(rawData.substr(0, headerEnd));
    bodyStart = notesEnd + 1;
    return true;
}

}  // namespace

void TableData::LoadRawText(std::string_view rawData) {
    std::vector<std::string> names;
    std::size_t bodyStart = 0;
    if (!ReadHeader(rawData, names, bodyStart)) {
        return;
    }
    const std::string_view body = rawData.substr(bodyStart);
    std::string& text = dicTableData.text_;
    const std::size_t base = text.size();
    if (body.size() + 1 >= std::numeric_limits<uint32_t>::max() - base) {
        // Offsets are 32 bits; a text this large is no table of this game.
        wr::Log::Error("table text larger than 4 GiB, not read");
        return;
    }
    // A separator between the last text's cells and this one's, then the body once.
    const std::size_t separator = dicTableData.starts_.empty() ? 0 : 1;
    text.reserve(base + separator + body.size());
    text.append(separator, '\r');
    text.append(body);
    ParseBody(base + separator, body.size(), std::move(names));
}

void TableData::LoadRawText(std::string&& rawData) {
    if (!dicTableData.text_.empty() || !dicTableData.starts_.empty()) {
        LoadRawText(std::string_view(rawData));
        return;
    }
    std::vector<std::string> names;
    std::size_t bodyStart = 0;
    if (!ReadHeader(rawData, names, bodyStart)) {
        return;
    }
    if (rawData.size() >= std::numeric_limits<uint32_t>::max()) {
        wr::Log::Error("table text larger than 4 GiB, not read");
        return;
    }
    // The header and notes stay in front of the body, never read again.
    const std::size_t size = rawData.size() - bodyStart;
    dicTableData.text_ = std::move(rawData);
    ParseBody(bodyStart, size, std::move(names));
}

void TableData::ParseBody(std::size_t base, std::size_t size, std::vector<std::string> names) {
    const std::size_t columns = names.size();
    TableRows& rows = dicTableData;
    char* const text = rows.text_.data();
    // A line keeps at most one start per column. The starts are sized once from the marks (the
    // separators, and the rare backslash) of the text's first part, which sets the pace of a
    // generated or exported table, and grow only when a line would not fit; they are cut at the
    // end. Counting the whole text first would be one more pass over it. The end mark of the cells
    // before, if any, is where this text's first start goes.
    const std::size_t cellBase = rows.CellCount();
    constexpr std::size_t kSample = std::size_t{1} << 20;
    const std::size_t sample = std::min(size, kSample);
    const std::size_t sampled = MarkScanner::Count(text + base, text + base + sample) + 1;
    const std::size_t estimate = size <= sample ? sampled : sampled * size / sample / 32 * 33;
    // Room for one more line and the end mark at every check.
    const std::size_t lineRoom = columns + 1;
    rows.starts_.resize(cellBase + std::min(estimate, size + 1) + lineRoom);
    uint32_t* allStarts = rows.starts_.data();
    uint32_t* starts = allStarts + cellBase;
    uint32_t* startsEnd = allStarts + rows.starts_.size();

    std::vector<std::string> repeated;
    bool segmentStarted = false;
    char* line = text + base;
    char* const bodyEnd = line + size;
    bool anyRepeated = false;
    MarkScanner marks(line, bodyEnd);
    while (true) {
        if (static_cast<std::size_t>(startsEnd - starts) < lineRoom) {
            const auto used = static_cast<std::size_t>(starts - allStarts);
            // At the pace of the lines read so far for the rest of the text, never past one cell
            // per byte left; exactly that, not doubled as a vector grows on its own.
            const auto done = static_cast<std::size_t>(line - (text + base));
            const std::size_t left = size - done;
            const std::uint64_t pace =
                std::uint64_t{used - cellBase} * left / std::max<std::uint64_t>(done, 1) / 32 * 33;
            rows.starts_.reserve(used +
                                 static_cast<std::size_t>(std::min<std::uint64_t>(pace, left + 1)) +
                                 lineRoom);
            rows.starts_.resize(rows.starts_.capacity());
            allStarts = rows.starts_.data();
            starts = allStarts + used;
            startsEnd = allStarts + rows.starts_.size();
        }
        // One pass over the line: its end, its fields, and whether it has a backslash at all.
        uint32_t* const rowStarts = starts;
        std::size_t fields = 1;
        bool backslash = false;
        *starts++ = static_cast<uint32_t>(line - text);
        char* lineEnd = bodyEnd;
        for (char* at; (at = marks.Next()) != bodyEnd;) {
            if (*at == '\n') {
                lineEnd = at;
                break;
            }
            if (*at == ',') {
                if (++fields <= columns) {
                    *starts++ = static_cast<uint32_t>(at + 1 - text);
                }
            } else {
                backslash = true;
            }
        }
        bool keep = fields == columns;
        if (!keep) {
            wr::Log::Error("Table Name length is not matching for Data Length");
        } else if (columns == 1) {
            keep = !std::all_of(line, lineEnd, IsTrimmed);  // a blank line of a one-column table
        }
        if (keep) {
            if (!segmentStarted) {
                repeated = BeginSegment(names);
                anyRepeated = std::any_of(repeated.begin(), repeated.end(),
                                          [](const std::string& m) { return !m.empty(); });
                rows.segments_.back().firstCell = static_cast<std::size_t>(rowStarts - allStarts);
                segmentStarted = true;
            }
            ++rows.rowCount_;
            if (backslash) {
                ExpandLineBreaks(line, lineEnd);
            }
            for (std::size_t j = 0; anyRepeated && j < columns; ++j) {
                if (!repeated[j].empty()) {
                    wr::Log::Error(repeated[j]);
                }
            }
        } else {
            // A skipped line reads as nothing to the cell before it.
            starts = rowStarts;
            std::memset(line, '\r', static_cast<std::size_t>(lineEnd - line));
        }
        if (lineEnd == bodyEnd) {
            break;
        }
        *lineEnd = '\r';
        line = lineEnd + 1;
    }
    if (starts != allStarts) {
        *starts++ = static_cast<uint32_t>(rows.text_.size() + 1);
    }
    rows.starts_.resize(static_cast<std::size_t>(starts - allStarts));
}

void TableData::AddRow(const std::vector<std::pair<std::string, std::string>>& cells) {
    std::vector<std::string> names;
    for (const auto& cell : cells) {
        names.push_back(cell.first);
    }
    BeginSegment(std::move(names));
    ++dicTableData.rowCount_;
    for (const auto& cell : cells) {
        AppendCell(cell.second);
    }
}
