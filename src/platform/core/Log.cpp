/*
 * Routes log lines to a replaceable sink, falling back to standard error while none is set.
 */
#include "platform/core/Log.h"

#include "platform/core/StderrLogSink.h"

namespace wr {

namespace {
StderrLogSink& DefaultSink() {
    static StderrLogSink sink;
    return sink;
}
LogSink* g_sink = nullptr;
}  // namespace

const char* LogLevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Debug:
            return "debug";
        case LogLevel::Info:
            return "info";
        case LogLevel::Warning:
            return "warning";
        case LogLevel::Error:
            return "error";
    }
    return "?";
}

void Log::Write(LogLevel level, std::string_view text) {
    Sink()->Write(level, text);
}

// The sink is not owned: it must outlive its use here, or be unset with nullptr first.
void Log::SetSink(LogSink* sink) {
    g_sink = sink;
}

LogSink* Log::Sink() {
    return g_sink != nullptr ? g_sink : &DefaultSink();
}

}  // namespace wr
