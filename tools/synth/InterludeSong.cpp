#include "InterludeSong.h"

namespace {
using Wave = Instrument::Wave;
}  // namespace

// Bright and plain like the stage loops, but built around the pulse: four kicks to the bar,
// claps on two and four, eighth hats, and a lead that lands on the beats it leaves room for.
Song InterludeSong::Make() {
    Song s;
    s.name = kName;
    s.bpm = 120;
    s.bars = 16;
    s.chords = {"C", "G", "Am", "F", "C", "G", "F", "G", "Am", "F", "C", "G", "Am", "F", "G", "C"};
    s.melody =
        "G5/4 E5/4 C5/4 E5/4  D5/4 B4/4 G4/8  "
        "A4/4 C5/4 E5/4 A5/4  F5/6 E5/2 C5/8  "
        "G5/4 E5/4 C5/4 G5/4  B5/4 A5/4 G5/8  "
        "A5/4 F5/4 C5/4 A4/4  B4/4 D5/4 G5/4 -/4 "
        "A5/4 E5/4 C5/4 E5/4  F5/4 C5/4 A4/8  "
        "G4/4 C5/4 E5/4 G5/4  D5/6 B4/2 G4/8  "
        "A4/4 C5/4 E5/4 A5/4  F5/4 A5/4 C6/8  "
        "B5/4 G5/4 D5/4 B4/4  C5/8 -/8";
    s.lead = {.wave = Wave::Square,
              .pulseWidth = 0.25,
              .attack = 0.004,
              .decay = 0.14,
              .sustain = 0.35,
              .release = 0.06,
              .cutoff = 3000,
              .cutoffSweep = 2200};
    s.bass = {
        .wave = Wave::Triangle, .attack = 0.003, .decay = 0.12, .sustain = 0.5, .release = 0.04};
    s.bassPattern = "R...O...R...O...";
    s.bassGate = 0.6;
    s.arp = {.wave = Wave::Bell, .attack = 0.002, .decay = 0.12, .sustain = 0.0, .release = 0.1};
    s.arpPattern = "..0...1...2...1.";
    s.kick = "X...x...x...x...";
    s.snare = "....x.......x...";
    s.snareDrum = DrumKit::Drum::Snare;
    s.hat = "..x...x...x...x.";
    s.leadLevel = 0.22;
    s.bassLevel = 0.36;
    s.arpLevel = 0.06;
    s.drumLevel = 0.62;
    s.loudness = 0.13;
    return s;
}
