/*
 * Holds the music loops as plain data: each builder starts from a default Song, overwrites the
 * fields it needs and returns it by value, and All collects the results in one list. No rule is
 * checked here; SongRenderer::Render throws when the chord count differs from bars or the melody
 * does not fill bars * 16 sixteenths. The drum, bass and arpeggio strings cover one bar and are
 * replayed in each bar, apart from the snare fill. A field left alone keeps Song's default, which
 * is zero for the pad, arpeggio and echo amounts.
 */
#include "SongBook.h"

namespace {
using Wave = Instrument::Wave;
}  // namespace

std::vector<Song> SongBook::All() {
    return {MenuTheme(), BrightStage(), DrivingStage(), BouncyStage()};
}

// Calm: a breathy flute over a soft pad and a harp-like arpeggio, rim and shaker only.
Song SongBook::MenuTheme() {
    Song s;
    // main adds .wav to this name to make the output path, so two songs with the same name would
    // write to the same file.
    s.name = "Casual - Level 1 (Loop_01)";
    s.bpm = 92;
    s.bars = 12;
    s.chords = {"F", "Dm", "Bb", "C", "F", "Am", "Bb", "C", "Dm", "Bb", "Gm", "C"};
    // Each source line holds four bars of 16 sixteenths, so three lines make the 192 steps that 12
    // bars need. In the first bar 4 + 4 + 6 + 2 = 16.
    s.melody =
        "A4/4 C5/4 F5/6 E5/2  D5/6 C5/2 A4/8  Bb4/4 D5/4 F5/4 D5/4  E5/8 G4/4 -/4 "
        "A4/4 C5/4 F5/4 G5/4  A5/6 G5/2 E5/8  F5/4 D5/4 Bb4/4 D5/4  C5/12 -/4 "
        "F5/4 E5/4 D5/4 A4/4  Bb4/6 C5/2 D5/8  G4/4 Bb4/4 D5/4 G5/4  E5/6 D5/2 C5/4 -/4";
    // Designated initializers must follow the order in which Instrument declares its members; the
    // ones not named keep their defaults.
    s.lead = {.wave = Wave::Triangle,
              .attack = 0.04,
              .decay = 0.4,
              .sustain = 0.6,
              .release = 0.25,
              .cutoff = 2600,
              .vibratoDepth = 0.15,
              .vibratoRate = 5.0,
              .vibratoDelay = 0.25};
    s.bass = {.wave = Wave::Triangle,
              .attack = 0.02,
              .decay = 0.5,
              .sustain = 0.5,
              .release = 0.2,
              .cutoff = 600};
    // A note's span runs to the next letter, here 8 steps, and bassGate shortens it: 8 * 0.9 = 7.2
    // steps, about 1.17 s at 92 beats a minute.
    s.bassPattern = "R.......F.......";
    s.bassGate = 0.9;
    s.pad = {.wave = Wave::Saw,
             .attack = 0.5,
             .decay = 1.0,
             .sustain = 0.8,
             .release = 0.6,
             .cutoff = 700,
             .detuneCents = 9};
    s.arp = {.wave = Wave::Bell, .attack = 0.003, .decay = 0.25, .sustain = 0.0, .release = 0.3};
    // Digits above 2 repeat the chord's tones an octave higher, so 3 is the root again and 4 the
    // third.
    s.arpPattern = "0.1.2.3.4.3.2.1.";
    s.kick = "x.........x.....";
    s.snare = "........x.......";
    s.snareDrum = DrumKit::Drum::Rim;
    s.hat = "..x...x...x...x.";
    s.hatDrum = DrumKit::Drum::Shaker;
    s.leadLevel = 0.32;
    s.bassLevel = 0.28;
    s.padLevel = 0.05;
    s.arpLevel = 0.07;
    s.drumLevel = 0.35;
    s.echoFeedback = 0.35;
    s.echoMix = 0.35;
    s.loudness = 0.11;
    return s;
}

// Bright: a chip-style pulse lead with echo, bouncing octave bass, straight backbeat.
Song SongBook::BrightStage() {
    Song s;
    s.name = "Casual - Level 2 (Loop_01)";
    s.bpm = 124;
    s.bars = 16;
    s.chords = {"C", "G", "Am", "F", "C", "G", "Am", "F", "F", "G", "Em", "Am", "F", "G", "C", "C"};
    // Three bars (48 steps), used twice with a different fourth bar after each. The trailing space
    // matters: without it C5/2A4/4 would be read as one token, a C5 of 2 steps, and the A4 would
    // be lost, leaving the melody short.
    const std::string phrase =
        "E5/2 G5/2 -/2 G5/2 A5/2 G5/2 E5/2 C5/2  D5/2 -/2 D5/2 E5/2 D5/2 B4/2 G4/4 "
        "C5/2 E5/2 -/2 E5/2 A5/2 G5/2 E5/2 C5/2 ";
    s.melody = phrase + "A4/4 C5/2 D5/2 C5/8 " + phrase +
               "F5/2 E5/2 D5/2 C5/2 A4/4 -/4 "
               "A5/6 G5/2 F5/4 A5/4  G5/6 F5/2 D5/4 B4/4  E5/2 G5/2 B5/4 A5/2 G5/2 E5/4 "
               "A5/8 -/4 E5/2 G5/2 "
               "A5/2 G5/2 F5/2 E5/2 F5/4 A5/4  G5/2 F5/2 E5/2 D5/2 B4/4 D5/4 "
               "C5/4 E5/4 G5/4 C6/4  G5/2 E5/2 C5/2 D5/2 E5/4 -/4";
    s.lead = {.wave = Wave::Square,
              .pulseWidth = 0.25,
              .attack = 0.005,
              .decay = 0.18,
              .sustain = 0.45,
              .release = 0.08,
              .cutoff = 3200,
              .cutoffSweep = 2500,
              .vibratoDepth = 0.1,
              .vibratoRate = 6.0,
              .vibratoDelay = 0.3};
    s.bass = {
        .wave = Wave::Triangle, .attack = 0.004, .decay = 0.15, .sustain = 0.5, .release = 0.05};
    s.bassPattern = "R.O.R.O.R.O.F.O.";
    s.bassGate = 0.7;
    s.pad = {.wave = Wave::Saw,
             .attack = 0.2,
             .decay = 0.8,
             .sustain = 0.6,
             .release = 0.3,
             .cutoff = 900,
             .detuneCents = 12};
    s.kick = "X.....x.x.......";
    s.snare = "....X.......X...";
    s.snareFill = "....X.......XxXx";
    s.hat = "x.x.x.x.x.x.x.x.";
    // The open hat takes step 14 from the closed hat, whose x there is not played.
    s.openHat = "..............x.";
    s.leadLevel = 0.26;
    s.bassLevel = 0.42;
    s.padLevel = 0.04;
    s.drumLevel = 0.5;
    s.echoFeedback = 0.3;
    s.echoMix = 0.3;
    return s;
}

// Driving: a filtered saw lead in A minor over eighth-note bass, sixteenth hats and fills.
Song SongBook::DrivingStage() {
    Song s;
    s.name = "Casual - Level 2";
    s.bpm = 140;
    s.bars = 16;
    s.chords = {"Am", "F",  "C", "G", "Am", "F", "C", "G",
                "Dm", "Am", "F", "E", "Am", "F", "G", "E"};
    s.melody =
        "A4/2 C5/2 E5/2 A5/2 G5/4 E5/4  F5/2 E5/2 C5/2 A4/2 C5/8  "
        "G4/2 C5/2 E5/2 G5/2 F5/4 E5/4  D5/4 B4/4 G4/4 B4/4 "
        "A4/2 C5/2 E5/2 A5/2 G5/4 E5/4  F5/2 A5/2 C6/4 A5/2 F5/2 C5/4 "
        "E5/2 G5/2 C6/2 G5/2 E5/4 G5/4  B5/8 A5/4 G5/4 "
        "F5/4 A5/4 D6/6 C6/2  C6/4 B5/2 A5/2 E5/8 "
        "F5/2 G5/2 A5/2 C6/2 A5/4 F5/4  G#5/8 B5/4 E5/4 "
        "A5/2 E5/2 C5/2 E5/2 A5/2 B5/2 C6/4  A5/2 F5/2 C5/2 F5/2 A5/4 C6/4 "
        "B5/2 G5/2 D5/2 G5/2 B5/4 D6/4  E6/4 B5/4 G#5/4 E5/4";
    s.lead = {.wave = Wave::Saw,
              .attack = 0.006,
              .decay = 0.2,
              .sustain = 0.55,
              .release = 0.07,
              .cutoff = 1800,
              .cutoffSweep = 3000,
              .detuneCents = 7};
    s.bass = {.wave = Wave::Saw,
              .attack = 0.003,
              .decay = 0.12,
              .sustain = 0.4,
              .release = 0.04,
              .cutoff = 500,
              .cutoffSweep = 900};
    s.bassPattern = "R.R.R.R.R.R.F.O.";
    s.bassGate = 0.75;
    s.arp = {.wave = Wave::Square,
             .pulseWidth = 0.5,
             .attack = 0.002,
             .decay = 0.07,
             .sustain = 0.0,
             .release = 0.04,
             .cutoff = 2500};
    // Groups of three over 16 steps shift against the beat. The string restarts with each bar, so
    // its final 0 is followed by the next bar's 0.
    s.arpPattern = "0120120120120120";
    s.kick = "X.......x.x.....";
    s.snare = "....X.......X...";
    s.snareFill = "....X.......XxXX";
    s.hat = "XxxxXxxxXxxxXxxx";
    s.leadLevel = 0.24;
    s.bassLevel = 0.38;
    s.arpLevel = 0.05;
    s.drumLevel = 0.55;
    s.echoFeedback = 0.25;
    s.echoMix = 0.2;
    return s;
}

// Bouncy: a marimba tune in G with a swing, plucked bass on the beats.
Song SongBook::BouncyStage() {
    Song s;
    s.name = "Casual - Level 1";
    s.bpm = 108;
    s.bars = 12;
    // Delays steps 2, 6, 10 and 14 of a bar by 0.35 of a sixteenth, about 49 ms at 108 beats a
    // minute; the odd sixteenths stay in place.
    s.swing = 0.35;
    s.chords = {"G", "Em", "C", "D", "G", "Em", "Am", "D", "C", "D", "G", "D"};
    s.melody =
        "G4/2 B4/2 D5/2 B4/2 G5/4 D5/4  E5/2 G5/2 B5/2 G5/2 E5/4 B4/4 "
        "C5/2 E5/2 G5/2 E5/2 C6/4 G5/4  A5/4 F#5/4 D5/4 -/4 "
        "B5/2 A5/2 G5/2 D5/2 G5/4 B5/4  B5/2 A5/2 G5/2 E5/2 G5/8 "
        "A5/2 G5/2 E5/2 C5/2 E5/4 A5/4  F#5/4 A5/4 D6/4 C6/4 "
        "E6/4 D6/2 C6/2 G5/4 E5/4  F#5/4 A5/2 F#5/2 D5/8 "
        "G5/2 -/2 B5/2 -/2 D6/4 B5/4  A5/2 G5/2 F#5/2 E5/2 D5/4 -/4";
    s.lead = {.wave = Wave::Bell, .attack = 0.002, .decay = 0.22, .sustain = 0.1, .release = 0.25};
    s.bass = {.wave = Wave::Triangle,
              .attack = 0.003,
              .decay = 0.12,
              .sustain = 0.2,
              .release = 0.08,
              .cutoff = 1200};
    // The spans are 4, 4, 4, 2 and 2 steps, so with a gate of 0.6 the notes are held for 2.4 or
    // 1.2 steps. T follows the chord: B over G, but G over Em.
    s.bassPattern = "R...F...O...F.T.";
    s.bassGate = 0.6;
    s.pad = {.wave = Wave::Triangle, .attack = 0.15, .decay = 0.6, .sustain = 0.5, .release = 0.3};
    s.kick = "X.....x...x.....";
    s.snare = "....X.......X..x";
    s.snareFill = "....X.......XxXx";
    s.hat = "x.x.x.x.x.x.x.x.";
    s.leadLevel = 0.5;
    s.bassLevel = 0.4;
    s.padLevel = 0.05;
    s.drumLevel = 0.45;
    s.echoFeedback = 0.2;
    s.echoMix = 0.2;
    return s;
}
