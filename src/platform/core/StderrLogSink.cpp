/*
 * Prints log lines at or above a minimum level to stderr, one per call, prefixed with the level's
 * name.
 */
#include "platform/core/StderrLogSink.h"

#include <cstdio>

namespace wr {

void StderrLogSink::Write(LogLevel level, std::string_view text) {
    if (static_cast<int>(level) < static_cast<int>(minimum_)) {
        return;
    }
    // The view need not end in a null, so its length is passed as the precision.
    std::fprintf(stderr, "[%s] %.*s\n", LogLevelName(level), static_cast<int>(text.size()),
                 text.data());
}

}  // namespace wr
