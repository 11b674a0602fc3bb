/*
 * Renders short effects from fixed recipes: every method makes a buffer of set length, adds
 * oscillators, noise or small tunes into it, and passes it through Finish for edge fades and a
 * final peak level. The percussive ones and the vowel call run their own loop per sample, while
 * the tuneful ones hand lists of notes to Instrument through PlayNotes, and two of them add a
 * hand-made layer as well. Phases count cycles, not radians, and advance by frequency over sample
 * rate. All working state is local to a call, and the noise seeds are constants.
 */
#include "EffectSynth.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <numbers>

#include "Instrument.h"
#include "Rng.h"
#include "SongRenderer.h"

namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;

std::size_t Samples(double seconds, int sampleRate) {
    return static_cast<std::size_t>(seconds * static_cast<double>(sampleRate));
}

// Fading comes before normalising so that the level is set on the faded sound; the other way
// round, a peak inside a faded edge would leave the result below `peak`. Because of this last
// scaling, the gains inside an effect set its parts against each other, not its loudness.
SampleBuffer Finish(SampleBuffer buffer, int sampleRate, double peak) {
    buffer.FadeEdges(Samples(0.002, sampleRate), Samples(0.01, sampleRate));
    buffer.NormalizeTo(peak);
    return buffer;
}

// A two-pole band-pass (unity gain at the centre), retuned every sample as the vowel moves.
class Resonator {
public:
    // Keeps past inputs and outputs rather than coefficients, so centre and bandwidth can change
    // at each call without a restart. Each stream needs its own Resonator, fed one sample at a
    // time in order. Centre and bandwidth are in Hz and must be above zero: 380 over 120 gives a q
    // of about 3.2.
    double Step(double x, double centre, double bandwidth, double sampleRate) {
        const double w = kTwoPi * centre / sampleRate;
        const double q = centre / bandwidth;
        const double alpha = std::sin(w) / (2.0 * q);
        const double a0 = 1.0 + alpha;
        const double b0 = alpha / a0;
        const double a1 = -2.0 * std::cos(w) / a0;
        const double a2 = (1.0 - alpha) / a0;
        const double y = b0 * x - b0 * x2_ - a1 * y1_ - a2 * y2_;
        x2_ = x1_;
        x1_ = x;
        y2_ = y1_;
        y1_ = y;
        return y;
    }

private:
    double x1_ = 0.0, x2_ = 0.0, y1_ = 0.0, y2_ = 0.0;
};

double Lerp(double a, double b, double t) {
    return a + (b - a) * t;
}

}  // namespace

SampleBuffer EffectSynth::LandingPop(int sampleRate) {
    const double sr = static_cast<double>(sampleRate);
    SampleBuffer out(Samples(0.22, sampleRate), false);
    Rng rng(14);
    double phase = 0.0;
    double low = 0.0;
    for (std::size_t i = 0; i < out.Size(); ++i) {
        const double t = static_cast<double>(i) / sr;
        const double f = 140.0 + 300.0 * std::exp(-t / 0.025);
        // Left unwrapped because the overtone reads 2.5 * phase: dropping a whole cycle would
        // shift it by two and a half cycles and flip its sign in mid-sound.
        phase += f / sr;
        low += 0.08 * (rng.Bipolar() - low);
        // The overtone carries the pop on a phone's small speaker, which drops the fundamental.
        const double v = (std::sin(kTwoPi * phase) + 0.5 * std::sin(kTwoPi * 2.5 * phase)) *
                             std::exp(-t / 0.055) +
                         2.5 * low * std::exp(-t / 0.012);
        out.Add(static_cast<std::int64_t>(i), v);
    }
    return Finish(std::move(out), sampleRate, 0.85);
}

SampleBuffer EffectSynth::HitPop(int sampleRate) {
    const double sr = static_cast<double>(sampleRate);
    SampleBuffer out(Samples(0.3, sampleRate), false);
    double phase = 0.0;
    double sparkle = 0.0;
    for (std::size_t i = 0; i < out.Size(); ++i) {
        const double t = static_cast<double>(i) / sr;
        const double f = 1568.0 - 700.0 * std::exp(-t / 0.012);
        phase += f / sr;
        double v = std::sin(kTwoPi * phase) * std::exp(-t / 0.06);
        if (t > 0.03) {
            sparkle += 2349.0 / sr;
            // Eased in over a few milliseconds: starting at full level would click.
            v += 0.45 * std::sin(kTwoPi * sparkle) * std::fmin(1.0, (t - 0.03) / 0.004) *
                 std::exp(-(t - 0.03) / 0.07);
        }
        out.Add(static_cast<std::int64_t>(i), v);
    }
    return Finish(std::move(out), sampleRate, 0.8);
}

SampleBuffer EffectSynth::MissPop(int sampleRate) {
    const double sr = static_cast<double>(sampleRate);
    SampleBuffer out(Samples(0.32, sampleRate), false);
    double phase = 0.0;
    double filtered = 0.0;
    for (std::size_t i = 0; i < out.Size(); ++i) {
        const double t = static_cast<double>(i) / sr;
        const double f = 170.0 + 230.0 * std::exp(-t / 0.07);
        phase += f / sr;
        // The square below compares phase with 0.5, so it must stay within one cycle; unwrapped,
        // it would stick at -1 after the first half cycle.
        phase -= std::floor(phase);
        // A soft square, dull but with enough overtones to be heard on a small speaker.
        const double square = phase < 0.5 ? 1.0 : -1.0;
        // The 0.12 is a step per sample, so the cut-off follows the sample rate: roughly 900 Hz at
        // 44100 Hz, and twice that at 88200 Hz.
        filtered += 0.12 * (square - filtered);
        out.Add(static_cast<std::int64_t>(i), filtered * std::exp(-t / 0.1));
    }
    return Finish(std::move(out), sampleRate, 0.8);
}

SampleBuffer EffectSynth::Meow(int sampleRate) {
    const double sr = static_cast<double>(sampleRate);
    const double length = 0.72;
    SampleBuffer out(Samples(length, sampleRate), false);
    Rng rng(1);
    // Vowel formants over the call: "i" at the start, "a" at the top, "u" as it closes.
    struct Vowel {
        double at, f1, f2, f3;
    };
    // The times must rise strictly, as the loop divides by the gap between neighbours; the last
    // entry sits at the end so the blend runs through the whole call.
    const std::array<Vowel, 4> vowels{{{0.0, 380, 2300, 3000},
                                       {0.22, 850, 1600, 2800},
                                       {0.45, 750, 1250, 2700},
                                       {length, 450, 900, 2500}}};
    std::array<Resonator, 3> formants{};
    double phase = 0.0;
    for (std::size_t i = 0; i < out.Size(); ++i) {
        const double t = static_cast<double>(i) / sr;
        // The pitch rises into the "a" and sinks away at the end.
        double f0 = t < 0.16 ? Lerp(520, 760, t / 0.16)
                             : (t < 0.42 ? Lerp(760, 650, (t - 0.16) / 0.26)
                                         : Lerp(650, 430, (t - 0.42) / (length - 0.42)));
        f0 *= 1.0 + 0.012 * std::sin(kTwoPi * 6.0 * t);
        phase += f0 / sr;
        phase -= std::floor(phase);
        // A glottal-like pulse: a saw with a softened edge, plus a little breath.
        const double source = (2.0 * phase - 1.0) * 0.8 + 0.15 * rng.Bipolar();
        // Finds the pair of vowels around t. The k + 2 limit stops k at 2, so vowels[k + 1] stays
        // in range. At t = 0.3, k is 1 and u is 0.08 / 0.23, about 0.35, which puts f1 near 815
        // Hz.
        std::size_t k = 0;
        while (k + 2 < vowels.size() && t > vowels[k + 1].at) {
            ++k;
        }
        const double u = std::fmin(1.0, (t - vowels[k].at) / (vowels[k + 1].at - vowels[k].at));
        const double f1 = Lerp(vowels[k].f1, vowels[k + 1].f1, u);
        const double f2 = Lerp(vowels[k].f2, vowels[k + 1].f2, u);
        const double f3 = Lerp(vowels[k].f3, vowels[k + 1].f3, u);
        double v = formants[0].Step(source, f1, 120, sr) +
                   0.7 * formants[1].Step(source, f2, 160, sr) +
                   0.35 * formants[2].Step(source, f3, 220, sr);
        // Rises over 50 ms, holds until 0.5 s, then decays to about 6 percent by the end, leaving
        // the rest to the fade in Finish.
        const double env = std::fmin(1.0, t / 0.05) * (t > 0.5 ? std::exp(-(t - 0.5) / 0.08) : 1.0);
        out.Add(static_cast<std::int64_t>(i), v * env);
    }
    return Finish(std::move(out), sampleRate, 0.85);
}

namespace {

// One note of a little tune: when it starts, how long it is held, its pitch and loudness.
struct Note {
    double at;
    double seconds;
    int midi;
    double velocity;
};

template <std::size_t N>
void PlayNotes(SampleBuffer& out, const Instrument& voice, const std::array<Note, N>& notes,
               int sampleRate) {
    // Notes are added into one buffer, so they may overlap and need not be in time order.
    for (const Note& n : notes) {
        voice.Play(out, static_cast<std::int64_t>(Samples(n.at, sampleRate)), n.seconds,
                   SongRenderer::Frequency(n.midi), n.velocity, sampleRate);
    }
}

}  // namespace

SampleBuffer EffectSynth::Catch(int sampleRate) {
    SampleBuffer out(Samples(0.26, sampleRate), false);
    // With no sustain, the bells fade while held: after 0.06 s a note is down to about 15 percent.
    // Notes start 0.05 s apart but are held for at least 0.06 s, so they run into one another.
    Instrument bell{.wave = Instrument::Wave::Bell,
                    .attack = 0.002,
                    .decay = 0.09,
                    .sustain = 0.0,
                    .release = 0.06};
    // C6, E6, G6: the stage loops' key, high enough to sit above the music.
    PlayNotes(
        out, bell,
        std::array<Note, 3>{{{0.0, 0.06, 84, 0.8}, {0.05, 0.06, 88, 0.9}, {0.1, 0.12, 91, 1.0}}},
        sampleRate);
    return Finish(std::move(out), sampleRate, 0.8);
}

SampleBuffer EffectSynth::Click(int sampleRate) {
    const double sr = static_cast<double>(sampleRate);
    SampleBuffer out(Samples(0.06, sampleRate), false);
    Rng rng(7);
    double phase = 0.0;
    double noise = 0.0;
    for (std::size_t i = 0; i < out.Size(); ++i) {
        const double t = static_cast<double>(i) / sr;
        phase += (1900.0 - 600.0 * std::exp(-t / 0.004)) / sr;
        noise += 0.5 * (rng.Bipolar() - noise);
        const double v =
            std::sin(kTwoPi * phase) * std::exp(-t / 0.008) + 0.35 * noise * std::exp(-t / 0.002);
        out.Add(static_cast<std::int64_t>(i), v);
    }
    // Quieter than the play's sounds: it comes with every press in the menus.
    return Finish(std::move(out), sampleRate, 0.5);
}

SampleBuffer EffectSynth::Revive(int sampleRate) {
    const double sr = static_cast<double>(sampleRate);
    SampleBuffer out(Samples(0.58, sampleRate), false);
    // A triangle gliding up from G4 to C6 over a quarter second, easing into its top.
    double phase = 0.0;
    for (std::size_t i = 0; i < out.Size(); ++i) {
        const double t = static_cast<double>(i) / sr;
        const double u = std::fmin(1.0, t / 0.24);
        // Glides in MIDI notes, not Hz, so that equal steps sound equal. At 0.12 s, u is 0.5 and
        // the note is 67 + 17 * 0.75 = 79.75; from 0.24 s on it stays at 84.
        const double note = 67.0 + 17.0 * (1.0 - (1.0 - u) * (1.0 - u));
        phase += SongRenderer::Frequency(note) / sr;
        phase -= std::floor(phase);
        // fmax holds the decay at 1 until 0.2 s; without it the exponential would start about 28
        // times too high.
        const double env = std::fmin(1.0, t / 0.01) * std::exp(-std::fmax(0.0, t - 0.2) / 0.06);
        out.Add(static_cast<std::int64_t>(i), 0.6 * (1.0 - 4.0 * std::fabs(phase - 0.5)) * env);
    }
    Instrument bell{.wave = Instrument::Wave::Bell,
                    .attack = 0.003,
                    .decay = 0.12,
                    .sustain = 0.15,
                    .release = 0.12};
    // The chord enters at 0.22 s, when the glide is within a fifth of a semitone of its top and
    // already fading. With 0.22 s held and 0.12 s of release it ends at 0.56 s, inside the 0.58 s
    // buffer.
    PlayNotes(
        out, bell,
        std::array<Note, 3>{{{0.22, 0.22, 84, 0.7}, {0.22, 0.22, 88, 0.5}, {0.22, 0.22, 91, 0.5}}},
        sampleRate);
    return Finish(std::move(out), sampleRate, 0.8);
}

SampleBuffer EffectSynth::StageClear(int sampleRate) {
    SampleBuffer out(Samples(0.82, sampleRate), false);
    // The stage loops' square lead, brighter at each note's start.
    Instrument lead{.wave = Instrument::Wave::Square,
                    .pulseWidth = 0.25,
                    .attack = 0.004,
                    .decay = 0.1,
                    .sustain = 0.45,
                    .release = 0.08,
                    .cutoff = 2800,
                    .cutoffSweep = 2400,
                    .vibratoDepth = 0.15,
                    .vibratoRate = 6.0,
                    .vibratoDelay = 0.15};
    // Each short note sounds for 0.09 + 0.08 = 0.17 s, barely past the 0.15 s vibrato delay, so
    // the wobble is heard mainly in the held last note.
    PlayNotes(out, lead,
              std::array<Note, 4>{{{0.0, 0.09, 79, 0.7},
                                   {0.1, 0.09, 84, 0.75},
                                   {0.2, 0.09, 88, 0.8},
                                   {0.3, 0.4, 91, 0.9}}},
              sampleRate);
    Instrument bass{.wave = Instrument::Wave::Triangle,
                    .attack = 0.004,
                    .decay = 0.2,
                    .sustain = 0.5,
                    .release = 0.1};
    // The root sounds at the start and again with the last lead note; its release ends at 0.8 s,
    // just inside the 0.82 s buffer.
    PlayNotes(out, bass, std::array<Note, 2>{{{0.0, 0.18, 48, 0.8}, {0.3, 0.4, 48, 0.9}}},
              sampleRate);
    return Finish(std::move(out), sampleRate, 0.8);
}

SampleBuffer EffectSynth::NewBest(int sampleRate) {
    const double sr = static_cast<double>(sampleRate);
    SampleBuffer out(Samples(0.64, sampleRate), false);
    Instrument bell{.wave = Instrument::Wave::Bell,
                    .attack = 0.002,
                    .decay = 0.1,
                    .sustain = 0.1,
                    .release = 0.1};
    PlayNotes(out, bell,
              std::array<Note, 6>{{{0.0, 0.05, 72, 0.6},
                                   {0.045, 0.05, 76, 0.65},
                                   {0.09, 0.05, 79, 0.7},
                                   {0.135, 0.05, 84, 0.75},
                                   {0.18, 0.05, 88, 0.8},
                                   {0.225, 0.3, 91, 0.9}}},
              sampleRate);
    // A shimmer two octaves up: a fast tremolo on a soft sine that rings out with the top note.
    double phase = 0.0;
    for (std::size_t i = 0; i < out.Size(); ++i) {
        const double t = static_cast<double>(i) / sr;
        // Skipping before the phase moves lets the sine start from zero with the top note, and s
        // then measures time from that point.
        if (t < 0.225) {
            continue;
        }
        const double s = t - 0.225;
        phase += SongRenderer::Frequency(103) / sr;
        const double env = std::fmin(1.0, s / 0.02) * std::exp(-s / 0.14);
        out.Add(static_cast<std::int64_t>(i),
                0.18 * std::sin(kTwoPi * phase) * (0.6 + 0.4 * std::sin(kTwoPi * 18.0 * s)) * env);
    }
    return Finish(std::move(out), sampleRate, 0.8);
}

SampleBuffer EffectSynth::Tick(int sampleRate) {
    const double sr = static_cast<double>(sampleRate);
    SampleBuffer out(Samples(0.09, sampleRate), false);
    double phase = 0.0;
    for (std::size_t i = 0; i < out.Size(); ++i) {
        const double t = static_cast<double>(i) / sr;
        // The pitch falls from 1575 Hz to 1175 Hz within milliseconds. The phase is not wrapped,
        // since the 2.7 overtone would then jump at each whole cycle.
        phase += (1175.0 + 400.0 * std::exp(-t / 0.003)) / sr;
        // A hollow body: the fundamental with a weaker, faster-dying overtone.
        const double v = std::sin(kTwoPi * phase) * std::exp(-t / 0.018) +
                         0.3 * std::sin(kTwoPi * 2.7 * phase) * std::exp(-t / 0.006);
        out.Add(static_cast<std::int64_t>(i), v);
    }
    return Finish(std::move(out), sampleRate, 0.65);
}
