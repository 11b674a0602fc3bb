#pragma once

// Contract checks: a broken rule of the engine is a programming error, so Debug and sanitizer
// builds stop at once and name the rule; Release builds compile the check away. Bad data
// (tables, saves, downloads) is never asserted on: it gets a log line and a safe result.
#ifdef NDEBUG
#define WR_ASSERTS_ON 0
#define WR_ASSERT(condition, rule) static_cast<void>(sizeof(!(condition)))
#else
#define WR_ASSERTS_ON 1
#define WR_ASSERT(condition, rule) \
    ((condition) ? static_cast<void>(0) : ::wr::AssertFailed((rule), __FILE__, __LINE__))
#endif

namespace wr {

// Prints "Broken rule: <rule> (<file>:<line>)" to the standard error and aborts.
[[noreturn]] void AssertFailed(const char* rule, const char* file, int line);

}  // namespace wr
