/*
 * Takes over the log's sink while it lives and stores a copy of each line for later searching,
 * without passing it on. Captures that overlap must end in reverse order, since each puts back the
 * sink it found.
 */
#include "platform/core/CapturingLogSink.h"

#include "platform/core/Log.h"

namespace wr {

CapturingLogSink::CapturingLogSink() : previous_(Log::Sink()) {
    Log::SetSink(this);
}

CapturingLogSink::~CapturingLogSink() {
    Log::SetSink(previous_);
}

void CapturingLogSink::Write(LogLevel level, std::string_view text) {
    lines_.push_back({level, std::string(text)});
}

int CapturingLogSink::Count(LogLevel level, std::string_view fragment) const {
    int n = 0;
    for (const Line& line : lines_) {
        // An empty fragment is found in every text, so Count with the level alone counts all lines
        // of that level.
        if (line.level == level && line.text.find(fragment) != std::string::npos) {
            ++n;
        }
    }
    return n;
}

bool CapturingLogSink::Contains(std::string_view fragment) const {
    for (const Line& line : lines_) {
        if (line.text.find(fragment) != std::string::npos) {
            return true;
        }
    }
    return false;
}

}  // namespace wr
