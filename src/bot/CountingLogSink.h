#pragma once

#include <string_view>

#include "platform/core/LogSink.h"

// Counts the log's error lines for a bot run and passes errors and warnings on to the sink that
// was installed before it (standard error, normally); information lines are only dropped, since a
// long run would print one per spawn. Installs itself for its lifetime, keeps nothing per line,
// so a run of hours uses no more memory than a short one.
class CountingLogSink : public wr::LogSink {
public:
    CountingLogSink();
    ~CountingLogSink() override;
    CountingLogSink(const CountingLogSink&) = delete;
    CountingLogSink& operator=(const CountingLogSink&) = delete;

    void Write(wr::LogLevel level, std::string_view text) override;

    int Errors() const { return errors_; }

private:
    wr::LogSink* previous_;
    int errors_ = 0;
};
