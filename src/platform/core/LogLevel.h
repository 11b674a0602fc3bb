#pragma once

namespace wr {

enum class LogLevel { Info, Warning, Error };

const char* LogLevelName(LogLevel level);

}  // namespace wr
