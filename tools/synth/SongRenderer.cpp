/*
 * Renders a Song to one mono loop. Render turns steps into sample positions through Clock, plays
 * the melody into a lead buffer and echoes it there, then walks the bars playing pad, bass,
 * arpeggio and drums into a backing buffer. The two are mixed, brought to a fixed peak and turned
 * down again if the RMS is over the song's limit. The buffers all loop, so what rings past the end
 * is heard at the start. A bad chord, note name or step total throws std::invalid_argument.
 */
#include "SongRenderer.h"

#include <cmath>
#include <cstdint>
#include <sstream>
#include <stdexcept>
#include <string>

#include "Song.h"

namespace {

// Semitones above C, or -1 for any other character, lower case included.
int PitchClass(char letter) {
    switch (letter) {
        case 'C':
            return 0;
        case 'D':
            return 2;
        case 'E':
            return 4;
        case 'F':
            return 5;
        case 'G':
            return 7;
        case 'A':
            return 9;
        case 'B':
            return 11;
        default:
            return -1;
    }
}

// Sixteenth steps to samples, with the off-beat eighths pushed late by the swing.
class Clock {
public:
    Clock(const Song& song, int sampleRate)
        : stepSeconds_(60.0 / song.bpm / 4.0),
          swing_(song.swing),
          sampleRate_(static_cast<double>(sampleRate)) {}

    // Only whole steps that leave 2 when divided by 4 are moved. At 108 beats a minute a step is
    // 0.1389 s, so a swing of 0.35 puts step 2 at 0.3264 s instead of 0.2778 s. Each position is
    // rounded from the start of the song, so rounding errors do not add up.
    std::int64_t Sample(double step) const {
        double seconds = step * stepSeconds_;
        const double whole = std::floor(step);
        if (whole == step && static_cast<std::int64_t>(whole) % 4 == 2) {
            seconds += swing_ * stepSeconds_;
        }
        return static_cast<std::int64_t>(std::llround(seconds * sampleRate_));
    }
    double Seconds(double steps) const { return steps * stepSeconds_; }

private:
    double stepSeconds_;
    double swing_;
    double sampleRate_;
};

double Velocity(char c) {
    return c == 'X' ? 1.0 : 0.7;
}

}  // namespace

int SongRenderer::NoteNumber(std::string_view text) {
    if (text.size() < 2) {
        return -1;
    }
    int pc = PitchClass(text[0]);
    if (pc < 0) {
        return -1;
    }
    std::size_t pos = 1;
    if (text[pos] == '#') {
        ++pc;
        ++pos;
    } else if (text[pos] == 'b') {
        --pc;
        ++pos;
    }
    // Exactly one octave digit must be left, which rejects a bare "C#" as well as two-digit
    // octaves.
    if (pos != text.size() - 1 || text[pos] < '0' || text[pos] > '9') {
        return -1;
    }
    // Octave 0 starts at 12, hence the + 1: Bb3 has pc 10 and gives 4 * 12 + 10 = 58.
    return (text[pos] - '0' + 1) * 12 + pc;
}

std::vector<int> SongRenderer::ChordTones(std::string_view chord, int octave) {
    std::string root(
        chord.substr(0, chord.size() > 1 && (chord[1] == '#' || chord[1] == 'b') ? 2 : 1));
    // Only the character right after the root counts: m lowers the third from 4 semitones to 3, so
    // Am in octave 4 gives 69, 72 and 76.
    const bool minor = chord.size() > root.size() && chord[root.size()] == 'm';
    const int base = NoteNumber(root + std::to_string(octave));
    if (base < 0) {
        throw std::invalid_argument("bad chord " + std::string(chord));
    }
    return {base, base + (minor ? 3 : 4), base + 7};
}

double SongRenderer::Frequency(double note) {
    return 440.0 * std::pow(2.0, (note - 69.0) / 12.0);
}

SampleBuffer SongRenderer::Render(const Song& song, int sampleRate) {
    const Clock clock(song, sampleRate);
    const int steps = song.bars * 16;
    const auto length = static_cast<std::size_t>(clock.Sample(steps));
    // The bar loop below indexes chords by bar and relies on this check.
    if (static_cast<int>(song.chords.size()) != song.bars) {
        throw std::invalid_argument(song.name + ": one chord per bar");
    }

    SampleBuffer lead(length, true);
    std::istringstream tokens(song.melody);
    std::string token;
    int at = 0;
    while (tokens >> token) {
        const auto slash = token.find('/');
        if (slash == std::string::npos) {
            throw std::invalid_argument(song.name + ": bad melody token " + token);
        }
        const int len = std::stoi(token.substr(slash + 1));
        const std::string name = token.substr(0, slash);
        if (name != "-") {
            const int note = NoteNumber(name);
            if (note < 0) {
                throw std::invalid_argument(song.name + ": bad note " + name);
            }
            song.lead.Play(lead, clock.Sample(at), clock.Seconds(len) * 0.92, Frequency(note), 1.0,
                           sampleRate);
        }
        at += len;
    }
    // Only the total is checked, so notes may cross bar lines.
    if (at != steps) {
        throw std::invalid_argument(song.name + ": melody is " + std::to_string(at) +
                                    " steps, not " + std::to_string(steps));
    }
    if (song.echoFeedback > 0.0) {
        // Step 3 is not swung, so the delay is three plain sixteenths: 8002 samples at 124 beats a
        // minute and 22050 Hz.
        const auto delay = static_cast<std::size_t>(clock.Sample(3) - clock.Sample(0));
        lead.Echo(delay, song.echoFeedback, song.echoMix);
    }

    SampleBuffer backing(length, true);
    // The seed depends only on the bar count, so rendering a song again starts the drums from the
    // same seed.
    DrumKit drums(sampleRate, 0x5eed0000u + static_cast<std::uint32_t>(song.bars));
    for (int bar = 0; bar < song.bars; ++bar) {
        const std::string& chord = song.chords[static_cast<std::size_t>(bar)];
        const std::vector<int> low = ChordTones(chord, 2);
        const std::vector<int> mid = ChordTones(chord, 4);
        const int first = bar * 16;
        if (song.padLevel > 0.0) {
            for (int tone : mid) {
                song.pad.Play(backing, clock.Sample(first), clock.Seconds(16), Frequency(tone),
                              song.padLevel, sampleRate);
            }
        }
        const bool fillBar = bar % 4 == 3 && !song.snareFill.empty();
        const std::string& snare = fillBar ? song.snareFill : song.snare;
        for (int s = 0; s < 16; ++s) {
            const auto step = static_cast<std::size_t>(s);
            const std::int64_t when = clock.Sample(first + s);
            if (step < song.bassPattern.size() && song.bassPattern[step] != '.') {
                // Counts the steps up to the next bass letter but stops at the bar's end, so each
                // bar strikes its own notes.
                int span = 1;
                while (s + span < 16 &&
                       static_cast<std::size_t>(s + span) < song.bassPattern.size() &&
                       song.bassPattern[step + static_cast<std::size_t>(span)] == '.') {
                    ++span;
                }
                int note = low[0];
                switch (song.bassPattern[step]) {
                    case 'T':
                        note = low[1];
                        break;
                    case 'F':
                        note = low[2];
                        break;
                    case 'O':
                        note = low[0] + 12;
                        break;
                    default:
                        break;
                }
                song.bass.Play(backing, when, clock.Seconds(span) * song.bassGate, Frequency(note),
                               song.bassLevel, sampleRate);
            }
            if (song.arpLevel > 0.0 && step < song.arpPattern.size() &&
                song.arpPattern[step] >= '0' && song.arpPattern[step] <= '9') {
                const int index = song.arpPattern[step] - '0';
                // For an F chord mid is 65, 69, 72. Digit 4 picks 69 and adds 12 * (4 / 3 + 1) =
                // 24, giving 93; even digit 0 sits an octave above the pad's root.
                const int tone = mid[static_cast<std::size_t>(index % 3)] + 12 * (index / 3 + 1);
                song.arp.Play(backing, when, clock.Seconds(1), Frequency(tone), song.arpLevel,
                              sampleRate);
            }
            // Steps past the end of a short pattern are silent. With a drumLevel of 0.5 an
            // accented snare gets 1.0 * 0.5 * 0.8 = 0.4 and a plain one 0.28.
            auto hit = [&](const std::string& pattern, DrumKit::Drum drum, double level) {
                if (step < pattern.size() && pattern[step] != '.') {
                    drums.Hit(backing, when, drum, Velocity(pattern[step]) * level);
                }
            };
            hit(song.kick, DrumKit::Drum::Kick, song.drumLevel);
            hit(snare, song.snareDrum, song.drumLevel * 0.8);
            const bool open = step < song.openHat.size() && song.openHat[step] != '.';
            hit(open ? song.openHat : song.hat, open ? DrumKit::Drum::OpenHat : song.hatDrum,
                song.drumLevel * 0.5);
        }
    }

    SampleBuffer mix(length, true);
    // The backing parts had their levels applied as they were played, so only the lead is scaled
    // here.
    mix.MixFrom(lead, song.leadLevel);
    mix.MixFrom(backing, 1.0);
    mix.NormalizeTo(0.89);
    const double rms = mix.Rms();
    // Coming after the peak is set, this can only lower the level: an RMS of 0.2 against a limit
    // of 0.13 scales by 0.65, and the peak drops from 0.89 to about 0.58.
    if (rms > song.loudness) {
        mix.Scale(song.loudness / rms);
    }
    return mix;
}
