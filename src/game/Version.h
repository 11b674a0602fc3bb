#pragma once

// The game's version, printed by the binary and kept in saved files.
const char* GameVersion();
