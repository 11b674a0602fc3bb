/*
 * Returns WR_VERSION, which must be defined outside Version.h to compile.
 */
#include "game/Version.h"

const char* GameVersion() {
    return WR_VERSION;
}
