/*
 * Converts a buffer's doubles to 16-bit integers and hands them to libsndfile in one call,
 * reporting failures through the return value and the error string.
 */
#include "WavWriter.h"

#include <sndfile.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "SampleBuffer.h"

bool WavWriter::Write(const std::filesystem::path& path, const SampleBuffer& samples,
                      int sampleRate, std::string& error) {
    // Rounded here rather than by the library, so the bytes depend on nothing but the samples.
    std::vector<short> pcm(samples.Size());
    for (std::size_t i = 0; i < pcm.size(); ++i) {
        // Clamping first keeps the product within -32767 to 32767, which fits a short.
        const double s = std::fmax(-1.0, std::fmin(1.0, samples.Samples()[i]));
        pcm[i] = static_cast<short>(std::lround(s * 32767.0));
    }
    SF_INFO info{};
    info.samplerate = sampleRate;
    info.channels = 1;
    info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    SNDFILE* file = sf_open(path.string().c_str(), SFM_WRITE, &info);
    // Without a handle, the reason comes from the library's global error state.
    if (file == nullptr) {
        error = sf_strerror(nullptr);
        return false;
    }
    const auto count = static_cast<sf_count_t>(pcm.size());
    const bool written = sf_write_short(file, pcm.data(), count) == count;
    if (!written) {
        error = sf_strerror(file);
    }
    // The file is closed even after a failed write, whose message is then kept.
    if (sf_close(file) != 0 && written) {
        error = "could not close the file";
        return false;
    }
    return written;
}
