/*
 * Copies one row's texts out of its form and shortens any that is over the byte limit.
 */
#include "data/LocalizationData.h"

#include "data/TLocalizationData.h"
#include "platform/core/Log.h"

namespace {

void Cap(std::string& text, int32_t index, const char* language) {
    if (text.size() <= LocalizationData::kMaxTextBytes) {
        return;
    }
    std::size_t cut = LocalizationData::kMaxTextBytes;
    // Bytes of the form 10xxxxxx continue a UTF-8 character, so the cut moves back to the
    // character's first byte: a three-byte character starting at 4095 moves the cut from 4096 to
    // 4095 and is dropped whole.
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) {
        --cut;
    }
    wr::Log::Warning("Text " + std::to_string(index) + ": the " + language + " text of " +
                     std::to_string(text.size()) + " bytes is cut to " + std::to_string(cut));
    text.resize(cut);
}

}  // namespace

LocalizationData::LocalizationData(const TLocalizationData& form)
    : index(form.index.Value()), english(form.english.Value()), korea(form.korea.Value()) {
    Cap(english, index, "English");
    Cap(korea, index, "Korean");
}
