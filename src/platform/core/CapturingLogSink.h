#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/core/LogSink.h"

namespace wr {

// Collects every line for tests and designer tools; installs itself for its lifetime and
// puts the previous sink back afterwards.
class CapturingLogSink : public LogSink {
public:
    struct Line {
        LogLevel level;
        std::string text;
    };

    CapturingLogSink();
    ~CapturingLogSink() override;
    CapturingLogSink(const CapturingLogSink&) = delete;
    CapturingLogSink& operator=(const CapturingLogSink&) = delete;

    void Write(LogLevel level, std::string_view text) override;

    const std::vector<Line>& Lines() const { return lines_; }
    // Number of lines at the level whose text contains the fragment.
    int Count(LogLevel level, std::string_view fragment = {}) const;
    bool Contains(std::string_view fragment) const;
    void Clear() { lines_.clear(); }

private:
    std::vector<Line> lines_;
    LogSink* previous_;
};

}  // namespace wr
