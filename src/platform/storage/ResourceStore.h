#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace wr {

// Read-only assets addressed by path without extension ("Table/0", "Config").
class ResourceStore {
public:
    virtual ~ResourceStore() = default;
    virtual std::optional<std::string> LoadText(std::string_view path) const = 0;
    // Why LoadText gives nothing for `path`, in words a player can pass on.
    virtual std::string WhyNot(std::string_view path) const {
        return std::string(path) + " is not among the game's files";
    }
};

}  // namespace wr
