/*
 * Serves texts from a map: LoadText finds a text only under the exact path given to Set, with no
 * extensions tried, and returns nullopt for others; setting a path again replaces its text.
 */
#pragma once

#include <map>
#include <string>

#include "platform/storage/ResourceStore.h"

namespace wr {

// Resources held in memory, for tests.
class MemoryResourceStore : public ResourceStore {
public:
    void Set(std::string path, std::string text) { files_[std::move(path)] = std::move(text); }
    void Remove(const std::string& path) { files_.erase(path); }
    std::optional<std::string> LoadText(std::string_view path) const override {
        auto it = files_.find(std::string(path));
        if (it == files_.end()) {
            return std::nullopt;
        }
        return it->second;
    }

private:
    std::map<std::string, std::string> files_;
};

}  // namespace wr
