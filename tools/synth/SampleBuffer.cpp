/*
 * Holds the samples of a sound while it is built up: callers add notes sample by sample, mix
 * buffers together, echo them and finally set the level. The loops_ flag decides what happens at
 * the edges, wrapping round in Add and Echo or dropping what falls outside. Nothing is clipped
 * here, so values may pass 1.0 until the level is set.
 */
#include "SampleBuffer.h"

#include <algorithm>
#include <cmath>

SampleBuffer::SampleBuffer(std::size_t length, bool loops) : samples_(length, 0.0), loops_(loops) {}

void SampleBuffer::Add(std::int64_t index, double value) {
    const auto size = static_cast<std::int64_t>(samples_.size());
    if (size == 0) {
        return;
    }
    if (loops_) {
        index %= size;
        // The remainder keeps the sign of index, so with size 100 an index of -3 stays -3 and is
        // moved to 97.
        if (index < 0) {
            index += size;
        }
    } else if (index < 0 || index >= size) {
        return;
    }
    samples_[static_cast<std::size_t>(index)] += value;
}

void SampleBuffer::MixFrom(const SampleBuffer& other, double gain) {
    const std::size_t n = std::min(samples_.size(), other.samples_.size());
    for (std::size_t i = 0; i < n; ++i) {
        samples_[i] += other.samples_[i] * gain;
    }
}

void SampleBuffer::Echo(std::size_t delay, double feedback, double mix) {
    const std::size_t n = samples_.size();
    if (delay == 0 || n == 0 || feedback <= 0.0 || feedback >= 1.0) {
        return;
    }
    std::vector<double> wet(n, 0.0);
    // Enough rounds for the repeats to fall below a thousandth.
    const int rounds =
        loops_
            ? 1 + static_cast<int>(std::ceil(std::log(1e-3) / std::log(feedback) *
                                             static_cast<double>(delay) / static_cast<double>(n)))
            : 1;
    for (int round = 0; round < rounds; ++round) {
        for (std::size_t i = 0; i < n; ++i) {
            double back = 0.0;
            if (i >= delay) {
                back = wet[i - delay];
            } else if (loops_) {
                back = wet[(i + n - delay % n) % n];
            }
            const double dry = i >= delay || loops_ ? samples_[(i + n - delay % n) % n] : 0.0;
            // The first repeat has gain feedback and the next feedback squared, both then times
            // mix.
            wet[i] = (dry + back) * feedback;
        }
    }
    for (std::size_t i = 0; i < n; ++i) {
        samples_[i] += wet[i] * mix;
    }
}

double SampleBuffer::Peak() const {
    double peak = 0.0;
    for (double s : samples_) {
        peak = std::max(peak, std::fabs(s));
    }
    return peak;
}

double SampleBuffer::Rms() const {
    double sum = 0.0;
    for (double s : samples_) {
        sum += s * s;
    }
    return samples_.empty() ? 0.0 : std::sqrt(sum / static_cast<double>(samples_.size()));
}

void SampleBuffer::Scale(double gain) {
    for (double& s : samples_) {
        s *= gain;
    }
}

void SampleBuffer::NormalizeTo(double peak) {
    const double current = Peak();
    // A silent buffer has no peak to divide by and stays as it is.
    if (current <= 0.0) {
        return;
    }
    Scale(peak / current);
}

// The outermost samples become exactly zero; where the ramps overlap, both gains apply.
void SampleBuffer::FadeEdges(std::size_t inLength, std::size_t outLength) {
    const std::size_t n = samples_.size();
    for (std::size_t i = 0; i < inLength && i < n; ++i) {
        samples_[i] *= static_cast<double>(i) / static_cast<double>(inLength);
    }
    for (std::size_t i = 0; i < outLength && i < n; ++i) {
        samples_[n - 1 - i] *= static_cast<double>(i) / static_cast<double>(outLength);
    }
}
