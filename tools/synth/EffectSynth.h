#pragma once

#include "SampleBuffer.h"

// The game's short sound effects.
class EffectSynth {
public:
    // An enemy lands: a round, low pop with a soft thud.
    static SampleBuffer LandingPop(int sampleRate);
    // A note is hit: a bright rising pop with a sparkle a fifth above.
    static SampleBuffer HitPop(int sampleRate);
    // A note is missed: a dull falling bonk.
    static SampleBuffer MissPop(int sampleRate);
    // The cat is hit: a "mi-a-ow" through moving vowel formants.
    static SampleBuffer Meow(int sampleRate);

    // The note item is caught: three quick bell notes up the major chord.
    static SampleBuffer Catch(int sampleRate);
    // A button is pressed: a soft, very short wooden tap.
    static SampleBuffer Click(int sampleRate);
    // The cat comes back: a rising sweep that settles on a bright chord.
    static SampleBuffer Revive(int sampleRate);
    // A stage is cleared: a four-note fanfare over a low root.
    static SampleBuffer StageClear(int sampleRate);
    // A new best score: a sparkling run up two octaves with a shimmer on top.
    static SampleBuffer NewBest(int sampleRate);
    // One step of the countdown: a short high woodblock.
    static SampleBuffer Tick(int sampleRate);
};
