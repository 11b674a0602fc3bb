#pragma once

#include <string>
#include <vector>

#include "DrumKit.h"
#include "Instrument.h"

// One music loop: a lead melody over chords, bass, an optional pad and arpeggio, and drums.
// Patterns are written one bar of sixteenth steps at a time.
struct Song {
    std::string name;
    double bpm = 120.0;
    int bars = 16;
    // How far the off-beat eighths lag, as a share of a sixteenth (0 = straight).
    double swing = 0.0;
    // One chord per bar: a root ("C", "F#", "Bb"), then "m" for minor.
    std::vector<std::string> chords;
    // The whole melody: tokens "A4/4" (note and octave, length in sixteenths) or "-/4" (rest).
    std::string melody;

    Instrument lead;
    Instrument bass;
    Instrument pad;
    Instrument arp;

    // Bass steps: R root, T third, F fifth, O octave, '.' no new note.
    std::string bassPattern;
    double bassGate = 0.8;  // share of the step span a bass note holds
    // Arpeggio steps: a digit picks a chord tone counted upwards, '.' no note.
    std::string arpPattern;

    // Drum steps: x hit, X accent, '.' nothing.
    std::string kick;
    std::string snare;
    std::string hat;
    DrumKit::Drum hatDrum = DrumKit::Drum::ClosedHat;
    DrumKit::Drum snareDrum = DrumKit::Drum::Snare;
    // The snare of every fourth bar, leading into the next phrase; empty keeps the usual one.
    std::string snareFill;
    // Steps where the open hat replaces the usual one.
    std::string openHat;

    double leadLevel = 0.3;
    double bassLevel = 0.35;
    double padLevel = 0.0;
    double arpLevel = 0.0;
    double drumLevel = 0.5;
    // A dotted-eighth echo on the lead.
    double echoFeedback = 0.0;
    double echoMix = 0.0;
    // The loop's RMS level at most, so that a song without loud drum hits does not come out
    // louder than the rest: each is first raised until its peak is just under full scale.
    double loudness = 0.13;
};
