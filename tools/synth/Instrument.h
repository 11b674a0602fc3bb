#pragma once

#include <cstdint>

class SampleBuffer;

// One synthesised voice: an oscillator through a one-pole low-pass under an ADSR envelope,
// with optional delayed vibrato and a detuned twin for width.
class Instrument {
public:
    enum class Wave { Sine, Triangle, Square, Saw, Bell };

    Wave wave = Wave::Sine;
    double pulseWidth = 0.5;    // for Square
    double attack = 0.005;      // seconds
    double decay = 0.1;         // seconds
    double sustain = 0.7;       // level, 0..1
    double release = 0.1;       // seconds
    double cutoff = 0.0;        // Hz; 0 leaves the tone unfiltered
    double cutoffSweep = 0.0;   // Hz added at the start of a note, falling away with the decay
    double vibratoDepth = 0.0;  // semitones
    double vibratoRate = 5.0;   // Hz
    double vibratoDelay = 0.2;  // seconds before the vibrato sets in
    double detuneCents = 0.0;   // 0: one oscillator
    double gain = 1.0;

    // Adds one note of `seconds` held length (its release rings on after) at `start`.
    void Play(SampleBuffer& out, std::int64_t start, double seconds, double frequency,
              double velocity, int sampleRate) const;

private:
    double Oscillator(double phase, double increment) const;
};
