#pragma once

#include <cstddef>
#include <vector>

#include "platform/audio/AudioCommand.h"

namespace wr {

// The frame's audio commands in the order they were issued. The backend drains it once per
// frame; the memory stays, so steady play allocates nothing.
class AudioCommandQueue {
public:
    AudioCommandQueue() { commands_.reserve(64); }
    void Push(const AudioCommand& command) { commands_.push_back(command); }
    const std::vector<AudioCommand>& Pending() const { return commands_; }
    void Clear() { commands_.clear(); }
    std::size_t Size() const { return commands_.size(); }

private:
    std::vector<AudioCommand> commands_;
};

}  // namespace wr
