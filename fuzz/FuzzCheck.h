#pragma once

#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "platform/core/Log.h"
#include "platform/core/LogSink.h"

// A broken invariant ends the run like a crash, so that libFuzzer keeps the input.
#define FUZZ_CHECK(condition)                                                           \
    do {                                                                                \
        if (!(condition)) {                                                             \
            std::fprintf(stderr, "invariant broken at %s:%d: %s\n", __FILE__, __LINE__, \
                         #condition);                                                   \
            std::abort();                                                               \
        }                                                                               \
    } while (false)

// Bad input logs a line per bad cell; kept lines would make the run about the log. Installed
// for the whole run by the first call.
class DiscardingLogSink : public wr::LogSink {
public:
    void Write(wr::LogLevel, std::string_view) override {}
    static void Install() {
        static DiscardingLogSink sink;
        wr::Log::SetSink(&sink);
    }
};
