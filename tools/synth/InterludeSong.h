#pragma once

#include "Song.h"

// The note-mode interlude's own loop: the notes come every half second, so it runs at 120 beats
// a minute with a kick on every beat, and the game starts it where the notes' crossings of the
// judging line fall on its beats.
class InterludeSong {
public:
    static constexpr const char* kName = "Casual - Note Interlude";
    static Song Make();
};
