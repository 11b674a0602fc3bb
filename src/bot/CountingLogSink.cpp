/*
 * Takes the log's sink slot while it lives and restores the earlier sink afterwards, so nested
 * instances must end in reverse order.
 */
#include "bot/CountingLogSink.h"

#include "platform/core/Log.h"

CountingLogSink::CountingLogSink() : previous_(wr::Log::Sink()) {
    wr::Log::SetSink(this);
}

CountingLogSink::~CountingLogSink() {
    wr::Log::SetSink(previous_);
}

void CountingLogSink::Write(wr::LogLevel level, std::string_view text) {
    if (level == wr::LogLevel::Info || level == wr::LogLevel::Debug) {
        return;
    }
    if (level == wr::LogLevel::Error) {
        ++errors_;
    }
    previous_->Write(level, text);
}
