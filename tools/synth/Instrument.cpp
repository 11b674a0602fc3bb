/*
 * Turns one note into samples: Play works out envelope, pitch and filter for each sample, draws
 * the raw wave from Oscillator, and adds the shaped result into the buffer, so notes can overlap.
 * Play keeps its running state in locals, so one Instrument can serve many notes. Phases are
 * counted in cycles and kept within 0 to 1 by Wrap, which Oscillator and PolyBlep rely on to find
 * the edges of a wave.
 */
#include "Instrument.h"

#include <cmath>
#include <numbers>

#include "SampleBuffer.h"

namespace {

// Smooths the jump of a saw or square over one sample, so high notes do not alias into hiss.
double PolyBlep(double t, double dt) {
    // t is the place in the cycle and dt the step per sample. On the jump itself, t = 0 gives -1,
    // so a square's 1 becomes 0, the midpoint of the edge.
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0;
    }
    if (t > 1.0 - dt) {
        t = (t - 1.0) / dt;
        return t * t + t + t + 1.0;
    }
    return 0.0;
}

double Wrap(double phase) {
    return phase - std::floor(phase);
}

}  // namespace

double Instrument::Oscillator(double phase, double increment) const {
    constexpr double kTau = 2.0 * std::numbers::pi;
    switch (wave) {
        case Wave::Sine:
            return std::sin(kTau * phase);
        case Wave::Triangle:
            return 1.0 - 4.0 * std::fabs(phase - 0.5);
        case Wave::Square: {
            double v = phase < pulseWidth ? 1.0 : -1.0;
            v += PolyBlep(phase, increment);
            // Not wrapped with floor(): just below the falling edge, floor() can round the
            // position up to 1 and then to 0, which doubles the edge instead of smoothing it.
            double fall = phase - pulseWidth;
            if (fall < 0.0) {
                fall += 1.0;
            }
            v -= PolyBlep(fall, increment);
            return v;
        }
        case Wave::Saw:
            return 2.0 * phase - 1.0 - PolyBlep(phase, increment);
        case Wave::Bell:
            // A struck bar: the fundamental with a bright fourth harmonic.
            return std::sin(kTau * phase) + 0.35 * std::sin(kTau * Wrap(phase * 4.0));
    }
    return 0.0;
}

void Instrument::Play(SampleBuffer& out, std::int64_t start, double seconds, double frequency,
                      double velocity, int sampleRate) const {
    const double sr = static_cast<double>(sampleRate);
    const auto total = static_cast<std::int64_t>((seconds + release) * sr);
    const double detune = std::pow(2.0, detuneCents / 1200.0);
    double phaseA = 0.0;
    double phaseB = 0.25;
    double filtered = 0.0;
    double releaseFrom = 0.0;
    for (std::int64_t i = 0; i < total; ++i) {
        const double t = static_cast<double>(i) / sr;
        double env = 0.0;
        if (t < seconds) {
            if (t < attack) {
                env = t / attack;
            } else {
                // After one decay time about 5 percent of the gap down to sustain is left. decay
                // must be above zero, since it divides here and in the cut-off sweep.
                const double d = (t - attack) / decay;
                env = sustain + (1.0 - sustain) * std::exp(-3.0 * d);
            }
            // Remembers the last held level, so a note let go during its attack fades from there
            // instead of jumping to another level.
            releaseFrom = env;
        } else {
            // Falls to e^-5, under 1 percent of that level, just as total runs out, so the note's
            // end leaves hardly any step.
            env = releaseFrom * std::exp(-5.0 * (t - seconds) / release);
        }
        double f = frequency;
        if (vibratoDepth > 0.0 && t > vibratoDelay) {
            const double depth = vibratoDepth * std::fmin(1.0, (t - vibratoDelay) / 0.3);
            f *= std::pow(2.0, depth / 12.0 * std::sin(2.0 * std::numbers::pi * vibratoRate * t));
        }
        const double incA = f / sr;
        double v = Oscillator(phaseA, incA);
        phaseA = Wrap(phaseA + incA);
        if (detuneCents != 0.0) {
            const double incB = incA * detune;
            v = 0.5 * (v + Oscillator(phaseB, incB));
            phaseB = Wrap(phaseB + incB);
        }
        if (cutoff > 0.0) {
            // fc falls from cutoff + cutoffSweep towards cutoff; a is the matching one-pole step,
            // about 0.33 for 2800 Hz at 44100 Hz.
            const double fc = cutoff + cutoffSweep * std::exp(-t / decay);
            const double a =
                1.0 - std::exp(-2.0 * std::numbers::pi * std::fmin(fc, sr * 0.45) / sr);
            filtered += a * (v - filtered);
            v = filtered;
        }
        out.Add(start + i, v * env * gain * velocity);
    }
}
