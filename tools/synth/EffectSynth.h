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
};
