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
};

}  // namespace wr
