#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// Mono samples being mixed. A looping buffer wraps writes past its end round to the start, so a
// note or an echo that rings over the loop point sounds at the beginning and the loop has no
// seam; a one-shot buffer drops them.
class SampleBuffer {
public:
    SampleBuffer(std::size_t length, bool loops);

    void Add(std::int64_t index, double value);
    void MixFrom(const SampleBuffer& other, double gain);
    // A feedback echo; on a looping buffer it runs round the loop until the repeats have died
    // away, so that the tail of the last bar echoes into the first.
    void Echo(std::size_t delay, double feedback, double mix);
    double Peak() const;
    double Rms() const;
    void Scale(double gain);
    void NormalizeTo(double peak);
    // Short ramps at both ends, for one-shots that must not click.
    void FadeEdges(std::size_t inLength, std::size_t outLength);

    std::size_t Size() const { return samples_.size(); }
    bool Loops() const { return loops_; }
    const std::vector<double>& Samples() const { return samples_; }

private:
    std::vector<double> samples_;
    bool loops_;
};
