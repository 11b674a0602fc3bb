/*
 * Tests the synthesiser from the bottom up: the sample buffer, note and chord names, rendering of
 * whole songs, and a single instrument note. Small buffers and low rates make the expected sample
 * positions easy to work out by hand. The songs the game's music is made from go through the same
 * renderer as the made-up one, which shows what it refuses.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

#include "Instrument.h"
#include "InterludeSong.h"
#include "SampleBuffer.h"
#include "Song.h"
#include "SongBook.h"
#include "SongRenderer.h"

TEST(Synth, ALoopingBufferCarriesWhatRingsPastItsEndToItsStart) {
    SampleBuffer loop(100, true);
    SampleBuffer once(100, false);
    // Both buffers get the same three writes. In the loop 103 lands on 3 and -1 on 99; the other
    // buffer drops them.
    for (SampleBuffer* b : {&loop, &once}) {
        b->Add(98, 1.0);
        b->Add(103, 2.0);
        b->Add(-1, 3.0);
    }
    EXPECT_EQ(loop.Samples()[98], 1.0);
    EXPECT_EQ(loop.Samples()[3], 2.0);
    EXPECT_EQ(loop.Samples()[99], 3.0);
    EXPECT_EQ(once.Samples()[98], 1.0);
    EXPECT_EQ(once.Samples()[3], 0.0);
    EXPECT_EQ(once.Samples()[99], 0.0);
}

TEST(Synth, EchoRepeatsFadeAndWrapRoundTheLoop) {
    SampleBuffer loop(100, true);
    loop.Add(90, 1.0);
    loop.Echo(20, 0.5, 1.0);
    // Each repeat also comes round again after five, a little louder for it.
    EXPECT_NEAR(loop.Samples()[10], 0.5, 0.02);  // 110 wraps to 10
    EXPECT_NEAR(loop.Samples()[30], 0.25, 0.01);
    EXPECT_NEAR(loop.Samples()[50], 0.125, 0.005);
    // The fifth repeat, 90 + 5 * 20 = 190, wraps onto the note itself and adds about 0.03.
    EXPECT_NEAR(loop.Samples()[90], 1.0, 0.04);
    EXPECT_EQ(loop.Samples()[20], 0.0);

    SampleBuffer once(100, false);
    once.Add(90, 1.0);
    // The first repeat would fall on 110, past the end, and is dropped.
    once.Echo(20, 0.5, 1.0);
    EXPECT_DOUBLE_EQ(once.Samples()[10], 0.0);
}

TEST(Synth, NoteNamesAndChords) {
    // MIDI numbers, twelve to an octave with C4 at 60, so F#5 is 12 * 6 + 6 = 78. Text that is not
    // a note with a one-digit octave gives -1.
    const std::pair<const char*, int> notes[] = {
        {"C4", 60}, {"A4", 69}, {"F#5", 78}, {"Bb3", 58}, {"G#5", 80}, {"C0", 12},
        {"H4", -1}, {"C", -1},  {"C#", -1},  {"A44", -1}, {"-", -1},   {"Cx4", -1}};
    for (const auto& [text, number] : notes) {
        EXPECT_EQ(SongRenderer::NoteNumber(text), number) << text;
    }
    // A2 is 45; a minor chord adds 3 and 7 to its root, a major one 4 and 7.
    EXPECT_EQ(SongRenderer::ChordTones("Am", 2), (std::vector<int>{45, 48, 52}));
    EXPECT_EQ(SongRenderer::ChordTones("Bb", 4), (std::vector<int>{70, 74, 77}));
    EXPECT_EQ(SongRenderer::ChordTones("F#m", 3), (std::vector<int>{54, 57, 61}));
    EXPECT_THROW(SongRenderer::ChordTones("Q", 3), std::invalid_argument);
    EXPECT_NEAR(SongRenderer::Frequency(69), 440.0, 1e-9);
    EXPECT_NEAR(SongRenderer::Frequency(57), 220.0, 1e-9);
}

// A melody that does not fill its bars would loop out of time: the tool refuses it.
TEST(Synth, AMelodyMustFillItsBarsExactly) {
    Song song;
    song.name = "short";
    song.bpm = 120;
    song.bars = 1;
    song.chords = {"C"};
    song.melody = "C5/4 E5/4 G5/4";
    // Three quarter notes fill only three of the bar's four beats.
    EXPECT_THROW(SongRenderer::Render(song, 8000), std::invalid_argument);
    song.melody = "C5/4 E5/4 G5/4 C6/4";
    EXPECT_EQ(SongRenderer::Render(song, 8000).Size(), 16000u);  // two seconds a bar at 120
    // The beats fit again, so only the unknown note name can cause the throw.
    song.melody = "C5/4 E5/4 G5/4 Z5/4";
    EXPECT_THROW(SongRenderer::Render(song, 8000), std::invalid_argument);
    song.chords = {};
    EXPECT_THROW(SongRenderer::Render(song, 8000), std::invalid_argument);
}

TEST(Synth, EverySongIsAWholeNumberOfBarsAtItsTempo) {
    std::vector<Song> songs = SongBook::All();
    songs.push_back(InterludeSong::Make());
    for (const Song& song : songs) {
        SCOPED_TRACE(song.name);
        const SampleBuffer loop = SongRenderer::Render(song, 8000);
        const double seconds = song.bars * 4 * 60.0 / song.bpm;
        // A loop need not come to a whole number of samples: one bar at 110 would be 17454.5,
        // hence the tolerance of one.
        EXPECT_NEAR(static_cast<double>(loop.Size()), seconds * 8000, 1.0);
        EXPECT_TRUE(loop.Loops());
        EXPECT_LE(loop.Peak(), 0.89 + 1e-9);
        // The song's loudness is a ceiling here; the floor below catches a nearly silent render.
        EXPECT_LE(loop.Rms(), song.loudness + 1e-9);
        EXPECT_GT(loop.Rms(), 0.08);
    }
}

TEST(Synth, AnInstrumentHoldsItsNoteThenReleases) {
    Instrument organ;
    organ.wave = Instrument::Wave::Square;
    organ.attack = 0.01;
    organ.decay = 0.01;
    organ.sustain = 1.0;
    organ.release = 0.05;
    SampleBuffer out(2000, false);
    // At 1000 samples a second the note starts at 100, is held for 100 samples and is released
    // from 200. Attack and decay are over by 120, before the first level check.
    organ.Play(out, 100, 0.1, 100.0, 0.5, 1000);
    const auto& s = out.Samples();
    // Takes the peak of a window, since a single sample may fall where the wave crosses zero.
    auto level = [&](std::size_t from, std::size_t to) {
        double peak = 0.0;
        for (std::size_t i = from; i < to; ++i) {
            peak = std::fmax(peak, std::fabs(s[i]));
        }
        return peak;
    };
    EXPECT_EQ(level(0, 100), 0.0);            // nothing before the start
    EXPECT_NEAR(level(150, 200), 0.5, 0.05);  // held at the velocity
    EXPECT_LT(level(240, 260), 0.05);         // released a few time constants later
    EXPECT_EQ(level(260, 2000), 0.0);         // and over
}
