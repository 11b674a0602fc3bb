// The replay format: a text is either refused with a reason or read into a recording that keeps
// the rules a replay relies on (frames in order, none past the end, no more than a run may be
// given) and that, written out again, reads back the same and writes the same text.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "FuzzCheck.h"
#include "platform/input/InputRecording.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string error;
    const auto recording = wr::InputRecording::Parse(text, error);
    if (!recording) {
        FUZZ_CHECK(!error.empty());
        return 0;
    }
    FUZZ_CHECK(recording->frames >= 0 && recording->frames <= wr::InputRecording::kMaxFrames);
    FUZZ_CHECK(recording->frameSeconds > 0.0 && recording->frameSeconds <= 1.0);
    std::int64_t last = 1;
    for (const auto& event : recording->events) {
        FUZZ_CHECK(event.frame >= last && event.frame <= recording->frames);
        last = event.frame;
    }
    const std::string written = recording->ToText();
    std::string again;
    const auto reread = wr::InputRecording::Parse(written, again);
    FUZZ_CHECK(reread.has_value());
    FUZZ_CHECK(reread->seed == recording->seed);
    FUZZ_CHECK(reread->frameSeconds == recording->frameSeconds);
    FUZZ_CHECK(reread->screenWidth == recording->screenWidth);
    FUZZ_CHECK(reread->screenHeight == recording->screenHeight);
    FUZZ_CHECK(reread->prefs == recording->prefs);
    FUZZ_CHECK(reread->events == recording->events);
    FUZZ_CHECK(reread->frames == recording->frames);
    FUZZ_CHECK(reread->ToText() == written);
    return 0;
}
