#pragma once

#include <string_view>

#include "platform/core/LogLevel.h"

namespace wr {

// Where log lines end up; the default writes to standard error.
class LogSink {
public:
    virtual ~LogSink() = default;
    virtual void Write(LogLevel level, std::string_view text) = 0;
};

}  // namespace wr
