#pragma once

#include "app/RunOptions.h"

// The headless bot run: the real scene on the headless backend, played by the autoplay bot
// from the menu on (or fed a recorded run's input instead), printing one line of JSON at the
// end (`--replay` FILE: the Replay run). It can record the run's input and seed to a file, and
// replay such a file. 0 after a run; 1 when a replay did not reproduce its recording; 2 when a file
// could not be read or written (with a message on standard error).
int RunAutoplay(const RunOptions& options);
