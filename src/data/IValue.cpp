/*
 * Logs the line for a missing or rejected cell and returns false, so `||` chains end in failure.
 */
#include "data/IValue.h"

#include "platform/core/Log.h"

bool IValue::LogMissing() const {
    wr::Log::Error("ERROR:" + std::string(name_) + "is not found in column");
    return false;
}

bool IValue::LogRejected() const {
    wr::Log::Error("ERROR:" + std::string(name_) + RejectedPhrase());
    return false;
}
