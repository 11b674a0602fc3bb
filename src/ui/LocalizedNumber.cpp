/*
 * Fills the first {0} of a cached caption with a number. Nothing here watches the language, so a
 * change takes effect only after MarkStale.
 */
#include "ui/LocalizedNumber.h"

#include "data/LocalizationDataManager.h"
#include "platform/text/TextLabel.h"

LocalizedNumber::LocalizedNumber(int32_t index, const char* fallback)
    : index_(index), fallback_(fallback) {
    format_.reserve(64);
    text_.reserve(64);
}

// The reference returned is to text_, which the next call overwrites.
const std::string& LocalizedNumber::Format(int32_t value) {
    if (stale_) {
        LocalizationDataManager* texts = LocalizationDataManager::Instance();
        const bool loaded = texts != nullptr && texts->LoadComplete;
        format_ = loaded ? texts->GetLocalizationData(index_) : std::string();
        if (format_.empty()) {
            format_ = fallback_;
        }
        // Before the tables are in, keep asking.
        stale_ = !loaded;
    }
    text_.clear();
    const std::size_t at = format_.find("{0}");
    if (at == std::string::npos) {
        text_ = format_;
        return text_;
    }
    // With "SCORE {0}" and 250, at is 6: "SCORE " is kept, "250" follows, and the tail from 9, the
    // format's length, adds nothing.
    text_.append(format_, 0, at);
    // Short enough for the string's own buffer: no heap.
    const std::string number = std::to_string(value);
    text_ += number;
    text_.append(format_, at + 3, std::string::npos);
    return text_;
}

void LocalizedNumber::Show(wr::TextLabel* label, int32_t value) {
    if (label != nullptr) {
        label->SetText(Format(value));
    }
}
