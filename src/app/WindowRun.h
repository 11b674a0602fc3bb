#pragma once

#include "app/RunOptions.h"

// Plays the game in a window; the Screenshot run takes every screen off screen instead.
int RunWindow(const RunOptions& options);

namespace wr {
class SdlBackend;
}  // namespace wr

// Makes the window's going to the background pause the game as its pause button does, when
// the button is there to press; the pause panel then waits for the player.
void PauseOnBackground(wr::SdlBackend& backend);
