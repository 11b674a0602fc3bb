/*
 * Builds a percussion hit sample by sample from decaying sines and filtered noise, and adds it
 * into the caller's buffer from a given start sample. One switch fixes how long the hit lasts; a
 * second, inside the loop, mixes the drum's voice from the shared noise bands and a phase
 * accumulator. The random generator carries over between calls and steps once per sample for every
 * drum, so changing one hit's length or place in the order changes the noise of the hits after it.
 */
#include "DrumKit.h"

#include <cmath>
#include <numbers>

#include "SampleBuffer.h"

void DrumKit::Hit(SampleBuffer& out, std::int64_t start, Drum drum, double velocity) {
    constexpr double kTau = 2.0 * std::numbers::pi;
    const double sr = static_cast<double>(sampleRate_);
    double length = 0.0;
    switch (drum) {
        case Drum::Kick:
            length = 0.4;
            break;
        case Drum::Snare:
            length = 0.3;
            break;
        case Drum::ClosedHat:
            length = 0.06;
            break;
        case Drum::OpenHat:
            length = 0.3;
            break;
        case Drum::Shaker:
            length = 0.12;
            break;
        case Drum::Rim:
            length = 0.08;
            break;
    }
    const auto total = static_cast<std::int64_t>(length * sr);
    double phase = 0.0;
    double low = 0.0;  // a low-passed copy of the noise: noise minus it is the bright part
    double low2 = 0.0;
    for (std::int64_t i = 0; i < total; ++i) {
        const double t = static_cast<double>(i) / sr;
        const double noise = rng_.Bipolar();
        low += 0.35 * (noise - low);
        const double bright = noise - low;
        // A second low-pass splits the bright part again: the hats keep what lies above it, bright
        // - low2, while the shaker takes the middle band, low2.
        low2 += 0.5 * (bright - low2);
        double v = 0.0;
        switch (drum) {
            case Drum::Kick: {
                // The pitch drops from 168 Hz towards 48 Hz. Summing f / sr into phase makes the
                // sine follow that pitch at each moment.
                const double f = 48.0 + 120.0 * std::exp(-t / 0.03);
                phase += f / sr;
                v = std::sin(kTau * phase) * std::exp(-t / 0.16) +
                    0.25 * noise * std::exp(-t / 0.003);
                break;
            }
            case Drum::Snare:
                phase += 185.0 / sr;
                v = 0.7 * bright * std::exp(-t / 0.08) +
                    0.45 * std::sin(kTau * phase) * std::exp(-t / 0.04);
                break;
            case Drum::ClosedHat:
                v = 0.8 * (bright - low2) * std::exp(-t / 0.018);
                break;
            case Drum::OpenHat:
                v = 0.6 * (bright - low2) * std::exp(-t / 0.09);
                break;
            case Drum::Shaker:
                v = 0.5 * low2 * std::fmin(1.0, t / 0.012) * std::exp(-t / 0.035);
                break;
            case Drum::Rim:
                phase += 820.0 / sr;
                v = (0.6 * std::sin(kTau * phase) + 0.3 * bright) * std::exp(-t / 0.015);
                break;
        }
        out.Add(start + i, v * velocity);
    }
}
