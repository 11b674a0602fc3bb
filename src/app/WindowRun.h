#pragma once

#include "app/RunOptions.h"

// Plays the game in a window; the Screenshot run takes every screen off screen instead.
int RunWindow(const RunOptions& options);
