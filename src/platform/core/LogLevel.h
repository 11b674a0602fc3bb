#pragma once

namespace wr {

// Debug lines (one per spawn, say) are kept in the code but dropped by the standard sinks.
enum class LogLevel { Debug, Info, Warning, Error };

const char* LogLevelName(LogLevel level);

}  // namespace wr
