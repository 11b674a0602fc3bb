#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/input/InputRecording.h"

namespace wr {

class HeadlessBackend;

// Feeds a recording back through the headless backend, frame by frame: before the engine runs
// a frame, Queue puts that frame's events on the backend, which delivers them at its poll just
// as it delivers a test's or a bot's input.
class InputReplayer {
public:
    explicit InputReplayer(const InputRecording& recording) : recording_(recording) {}

    // Queues every event of `frame`. Frames are asked for in increasing order.
    void Queue(std::int64_t frame, HeadlessBackend& backend);
    // The recorded events of `frame`, as [first, last) indices into the recording's events;
    // valid for the frame last queued.
    std::size_t FrameBegin() const { return frameBegin_; }
    std::size_t FrameEnd() const { return next_; }

private:
    const InputRecording& recording_;
    std::size_t next_ = 0;
    std::size_t frameBegin_ = 0;
};

}  // namespace wr
