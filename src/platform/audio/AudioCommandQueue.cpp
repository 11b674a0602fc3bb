#include "platform/audio/AudioCommandQueue.h"

namespace wr {

std::string_view AudioCommandQueue::Intern(std::string_view name) {
    // A game has a few dozen clips at most: a linear search beats hashing here.
    for (const std::string& known : names_) {
        if (known == name) {
            return known;
        }
    }
    return names_.emplace_back(name);
}

}  // namespace wr
