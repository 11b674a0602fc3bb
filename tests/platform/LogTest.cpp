/*
 * Checks that a CapturingLogSink takes over the global sink while it lives and puts the previous
 * one back when it ends. Sinks nest like a stack, so the inner one has to end first.
 */
#include <gtest/gtest.h>

#include "platform/core/CapturingLogSink.h"
#include "platform/core/Log.h"

namespace wr {

TEST(Log, CapturingSinkCollectsAndRestores) {
    LogSink* before = Log::Sink();
    {
        CapturingLogSink outer;
        Log::Error("ERROR:" + std::string("col") + "is not found in column");
        {
            CapturingLogSink inner;
            Log::Warning("inner");
            EXPECT_EQ(inner.Count(LogLevel::Warning), 1);
        }
        Log::Info("after");
        // The error and the info line; the warning went to the inner sink alone.
        EXPECT_EQ(outer.Lines().size(), 2u);
        EXPECT_EQ(outer.Lines()[0].text, "ERROR:colis not found in column");
        EXPECT_EQ(outer.Count(LogLevel::Error, "not found"), 1);
        EXPECT_FALSE(outer.Contains("inner"));
    }
    EXPECT_EQ(Log::Sink(), before);
}

}  // namespace wr
