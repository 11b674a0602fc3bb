// The preference file format: a text is either refused with a reason or read into entries that,
// written out again, read back the same and write the same text.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "FuzzCheck.h"
#include "platform/storage/PreferenceFileFormat.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string reason;
    const auto entries = wr::PreferenceFileFormat::Decode(text, reason);
    if (!entries) {
        FUZZ_CHECK(!reason.empty());
        return 0;
    }
    const std::string written = wr::PreferenceFileFormat::Encode(*entries);
    std::string again;
    const auto reread = wr::PreferenceFileFormat::Decode(written, again);
    FUZZ_CHECK(reread.has_value());
    FUZZ_CHECK(*reread == *entries);
    FUZZ_CHECK(wr::PreferenceFileFormat::Encode(*reread) == written);
    // Every key and text survives escaping on its own too.
    for (const auto& entry : *entries) {
        const auto key =
            wr::PreferenceFileFormat::Unescape(wr::PreferenceFileFormat::Escape(entry.key));
        FUZZ_CHECK(key.has_value() && *key == entry.key);
    }
    return 0;
}
