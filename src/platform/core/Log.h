#pragma once

#include <string_view>

#include "platform/core/LogSink.h"

namespace wr {

// The one log of the process. Lines are fixed English texts; callers build them by plain
// concatenation. Logging is single-threaded like the rest of the frame loop.
class Log {
public:
    static void Debug(std::string_view text) { Write(LogLevel::Debug, text); }
    static void Info(std::string_view text) { Write(LogLevel::Info, text); }
    static void Warning(std::string_view text) { Write(LogLevel::Warning, text); }
    static void Error(std::string_view text) { Write(LogLevel::Error, text); }
    static void Write(LogLevel level, std::string_view text);

    // nullptr restores the standard-error sink.
    static void SetSink(LogSink* sink);
    static LogSink* Sink();
};

}  // namespace wr
