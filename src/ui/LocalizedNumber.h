#pragma once

#include <cstdint>
#include <string>

namespace wr {
class TextLabel;
}

// A localized caption with one {0} filled with a number ("SCORE {0}", "점수 {0}"), built into
// memory it keeps. The format is read again only after the language changed, so a number shown
// in steady play reads no table and allocates nothing; without an entry the fallback is used.
class LocalizedNumber {
public:
    LocalizedNumber(int32_t index, const char* fallback);

    // The language changed: read the format again at the next use.
    void MarkStale() { stale_ = true; }
    const std::string& Format(int32_t value);
    // Sets the label's text; a missing label is skipped.
    void Show(wr::TextLabel* label, int32_t value);

private:
    int32_t index_;
    const char* fallback_;
    std::string format_;
    std::string text_;
    bool stale_ = true;
};
