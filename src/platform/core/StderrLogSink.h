#pragma once

#include "platform/core/LogSink.h"

namespace wr {

class StderrLogSink : public LogSink {
public:
    void Write(LogLevel level, std::string_view text) override;
    // Lines below this level are dropped (the headless demo keeps the console quiet).
    void SetMinimumLevel(LogLevel level) { minimum_ = level; }

private:
    LogLevel minimum_ = LogLevel::Info;
};

}  // namespace wr
