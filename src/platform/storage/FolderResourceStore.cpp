#include "platform/storage/FolderResourceStore.h"

#include <fstream>
#include <sstream>

#include "platform/core/Log.h"

namespace wr {

namespace {
constexpr const char* kExtensions[] = {"", ".csv", ".xml", ".txt", ".json"};

// Resource paths come from code and config; still, never let one climb out of the root.
bool IsSafeRelative(std::string_view path) {
    if (path.empty() || path.front() == '/' || path.front() == '\\') {
        return false;
    }
    std::filesystem::path p{std::string(path)};
    for (const auto& part : p) {
        if (part == "..") {
            return false;
        }
    }
    return true;
}

// The first of the known extensions under which the resource exists; empty when none does.
std::filesystem::path FindExisting(const std::filesystem::path& root, std::string_view path) {
    for (const char* ext : kExtensions) {
        std::filesystem::path candidate = root / (std::string(path) + ext);
        std::error_code ec;
        if (std::filesystem::is_regular_file(candidate, ec)) {
            return candidate;
        }
    }
    return {};
}
}  // namespace

FolderResourceStore::FolderResourceStore(std::filesystem::path root) : root_(std::move(root)) {}

std::filesystem::path FolderResourceStore::Resolve(std::string_view path,
                                                   std::string_view defaultExtension) const {
    std::filesystem::path found = FindExisting(root_, path);
    if (!found.empty()) {
        return found;
    }
    return root_ / (std::string(path) + std::string(defaultExtension));
}

std::optional<std::string> FolderResourceStore::LoadText(std::string_view path) const {
    if (!IsSafeRelative(path)) {
        Log::Error(std::string("Resource path rejected: ") + std::string(path));
        return std::nullopt;
    }
    const std::filesystem::path found = FindExisting(root_, path);
    if (found.empty()) {
        return std::nullopt;
    }
    std::ifstream in(found, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace wr
