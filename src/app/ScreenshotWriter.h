#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/sdl/SdlBackend.h"

// Writes pictures as PNG files on threads of its own, so that the next screen is being reached
// while the last one is compressed. Compression is zlib's fastest with no row filters: about a
// quarter of the time of the default for files a tenth or so larger, and the same pixels.
class ScreenshotWriter {
public:
    struct Result {
        std::filesystem::path file;
        bool written = false;
        std::string error;
    };

    // At most `pending` pictures wait for a thread; Write blocks beyond that, so a slow disk
    // holds the frames back rather than filling the memory with pictures.
    explicit ScreenshotWriter(unsigned threads = 2, std::size_t pending = 4);
    // Waits for every picture.
    ~ScreenshotWriter();
    ScreenshotWriter(const ScreenshotWriter&) = delete;
    ScreenshotWriter& operator=(const ScreenshotWriter&) = delete;

    // Takes the picture to be written to `file`; an empty one is reported as not written.
    void Write(std::filesystem::path file, wr::SdlBackend::Pixels picture);
    // Waits for every picture given so far; their results in the order they were given.
    std::vector<Result> Finish();

    // One picture written now, on the caller's thread; false and `error` when it could not be
    // (nothing is left at `file` then).
    static bool WritePng(const std::filesystem::path& file, const wr::SdlBackend::Pixels& picture,
                         std::string& error);

private:
    struct Job {
        std::size_t index = 0;
        std::filesystem::path file;
        wr::SdlBackend::Pixels picture;
    };
    void Work();

    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable room_;
    std::condition_variable done_;
    std::deque<Job> queue_;
    std::vector<Result> results_;
    std::size_t pendingLimit_;
    std::size_t busy_ = 0;
    bool stopping_ = false;
    std::vector<std::thread> threads_;
};
