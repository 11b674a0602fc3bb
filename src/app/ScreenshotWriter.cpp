/*
 * Compresses pictures to PNG on worker threads and reports how each one went. Write reserves a
 * result slot and queues a job holding that slot's index; Work takes the oldest job, runs WritePng
 * with the mutex released and files the outcome in the slot, so results keep the order given even
 * when a later picture finishes first. One mutex guards the queue, the results, the busy count and
 * the stop flag.
 */
#include "app/ScreenshotWriter.h"

#include <SDL.h>
#include <png.h>

#include <algorithm>
#include <cerrno>
#include <csetjmp>
#include <cstdint>
#include <cstdio>
#include <system_error>
#include <utility>

namespace {

struct Failure {
    char message[256] = {};
};

// An error handler must not return to libpng, so this jumps to the setjmp in Encode after copying
// the message, cut to 255 characters, into the caller's Failure.
void OnError(png_structp png, png_const_charp message) {
    auto* failure = static_cast<Failure*>(png_get_error_ptr(png));
    std::snprintf(failure->message, sizeof failure->message, "%s", message);
    png_longjmp(png, 1);
}

void OnWarning(png_structp /*png*/, png_const_charp /*message*/) {}

// libpng leaves by longjmp on an error, so nothing here may need a destructor.
bool Encode(std::FILE* out, const wr::SdlBackend::Pixels& picture, Failure& failure) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &failure, OnError, OnWarning);
    if (png == nullptr) {
        std::snprintf(failure.message, sizeof failure.message, "no memory for the encoder");
        return false;
    }
    png_infop info = png_create_info_struct(png);
    if (info == nullptr) {
        png_destroy_write_struct(&png, nullptr);
        std::snprintf(failure.message, sizeof failure.message, "no memory for the encoder");
        return false;
    }
    // A libpng call below that fails lands here a second time, with a non-zero value. png and info
    // are not changed between this line and such a jump, so both still hold their values for the
    // clean-up.
    if (setjmp(png_jmpbuf(png)) != 0) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_init_io(png, out);
    // Screens are large flat areas and gradients: the filters' search cost three times the
    // compression for a tenth of the size.
    png_set_compression_level(png, 1);
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
    png_set_IHDR(png, info, static_cast<png_uint_32>(picture.width),
                 static_cast<png_uint_32>(picture.height), 8, PNG_COLOR_TYPE_RGB_ALPHA,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_BASE, PNG_FILTER_TYPE_BASE);
    png_write_info(png, info);
    // A packed ARGB word lies in memory as B, G, R, A on a little-endian machine.
#if SDL_BYTEORDER == SDL_LIL_ENDIAN
    png_set_bgr(png);
#else
    png_set_swap_alpha(png);
#endif
    const std::uint32_t* pixels = picture.argb.data();
    for (int y = 0; y < picture.height; ++y) {
        png_write_row(png, reinterpret_cast<png_const_bytep>(
                               pixels + static_cast<std::ptrdiff_t>(y) * picture.width));
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

}  // namespace

bool ScreenshotWriter::WritePng(const std::filesystem::path& file,
                                const wr::SdlBackend::Pixels& picture, std::string& error) {
    // Encode reads width times height words unchecked, so a 1920 by 1080 picture must hold exactly
    // 2073600. Refusing before fopen leaves a file already at that path untouched.
    if (picture.width <= 0 || picture.height <= 0 ||
        picture.argb.size() != static_cast<std::size_t>(picture.width) * picture.height) {
        error = "no picture, or not as many pixels as its size";
        return false;
    }
    std::FILE* out = std::fopen(file.string().c_str(), "wb");
    if (out == nullptr) {
        error = std::error_code(errno, std::generic_category()).message();
        return false;
    }
    Failure failure;
    bool ok = Encode(out, picture, failure);
    if (!ok) {
        error = failure.message;
    }
    // fclose flushes the last bytes, so a full disk may show only here; an encoder error already
    // recorded is kept.
    if (std::fclose(out) != 0 && ok) {
        error = std::error_code(errno, std::generic_category()).message();
        ok = false;
    }
    if (!ok) {
        // Half a PNG would pass for a picture until someone opened it.
        std::error_code ignored;
        std::filesystem::remove(file, ignored);
    }
    return ok;
}

// Zero is raised to one for both: without a thread no job would be taken, and with a limit of zero
// Write would wait forever.
ScreenshotWriter::ScreenshotWriter(unsigned threads, std::size_t pending)
    : pendingLimit_(std::max<std::size_t>(1, pending)) {
    for (unsigned i = 0; i < std::max(1u, threads); ++i) {
        threads_.emplace_back([this] { Work(); });
    }
}

ScreenshotWriter::~ScreenshotWriter() {
    {
        // Set under the mutex so that a worker about to sleep cannot miss it.
        const std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    for (std::thread& thread : threads_) {
        thread.join();
    }
}

void ScreenshotWriter::Write(std::filesystem::path file, wr::SdlBackend::Pixels picture) {
    std::unique_lock<std::mutex> lock(mutex_);
    const std::size_t index = results_.size();
    results_.push_back({file, false, {}});
    room_.wait(lock, [&] { return queue_.size() < pendingLimit_; });
    queue_.push_back({index, std::move(file), std::move(picture)});
    lock.unlock();
    wake_.notify_one();
}

std::vector<ScreenshotWriter::Result> ScreenshotWriter::Finish() {
    std::unique_lock<std::mutex> lock(mutex_);
    // An empty queue is not enough: a job leaves it before it is written, and busy_ counts those
    // still in hand.
    done_.wait(lock, [&] { return queue_.empty() && busy_ == 0; });
    return std::exchange(results_, {});
}

void ScreenshotWriter::Work() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        // Stopping waits for the queue to empty: a picture given is a picture written.
        wake_.wait(lock, [&] { return stopping_ || !queue_.empty(); });
        if (queue_.empty()) {
            return;
        }
        Job job = std::move(queue_.front());
        queue_.pop_front();
        // Raised before the unlock, or Finish could see nothing queued and nothing busy while this
        // picture is still unwritten.
        ++busy_;
        lock.unlock();
        room_.notify_one();
        std::string error;
        const bool written = WritePng(job.file, job.picture, error);
        job.picture = {};  // its memory back before waiting for the next
        lock.lock();
        // The index still fits: Finish cannot take results_ away while busy_ is above zero.
        results_[job.index].written = written;
        results_[job.index].error = std::move(error);
        --busy_;
        done_.notify_all();
    }
}
