#pragma once

#include <cstddef>
#include <deque>
#include <string>
#include <string_view>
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

    // A view of `name` that lives as long as the queue: commands carry clip names as views,
    // and the string a source holds can change before the backend reads the command. Only the
    // first sight of a name takes memory.
    std::string_view Intern(std::string_view name);

private:
    std::vector<AudioCommand> commands_;
    std::deque<std::string> names_;  // a deque never moves what it holds
};

}  // namespace wr
