/*
 * Writes the failed check to stderr and flushes it first, since abort need not flush streams.
 */
#include "platform/core/Assert.h"

#include <cstdio>
#include <cstdlib>

namespace wr {

void AssertFailed(const char* rule, const char* file, int line) {
    std::fprintf(stderr, "Broken rule: %s (%s:%d)\n", rule, file, line);
    std::fflush(stderr);
    std::abort();
}

}  // namespace wr
