#pragma once

#include <filesystem>
#include <string>

class SampleBuffer;

// Writes 16-bit mono PCM WAV files.
class WavWriter {
public:
    // False, with the reason in `error`, when the file cannot be written.
    static bool Write(const std::filesystem::path& path, const SampleBuffer& samples,
                      int sampleRate, std::string& error);
};
