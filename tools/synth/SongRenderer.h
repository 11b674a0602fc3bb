#pragma once

#include <string_view>
#include <vector>

#include "SampleBuffer.h"

struct Song;

// Turns a song into a loop whose last sample runs on into its first.
class SongRenderer {
public:
    static SampleBuffer Render(const Song& song, int sampleRate);

    // MIDI number of a note name such as "C4", "F#5", "Bb3" (C4 = 60); -1 for a rest or a bad
    // name.
    static int NoteNumber(std::string_view text);
    // The chord's three tones from its root in the given octave.
    static std::vector<int> ChordTones(std::string_view chord, int octave);
    static double Frequency(double note);
};
