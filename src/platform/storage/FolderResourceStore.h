#pragma once

#include <filesystem>

#include "platform/storage/ResourceStore.h"

namespace wr {

// Resources as files under a folder (the game's assets/Resources). A path names a file
// without its extension; the known text extensions are tried in turn.
class FolderResourceStore : public ResourceStore {
public:
    explicit FolderResourceStore(std::filesystem::path root);
    std::optional<std::string> LoadText(std::string_view path) const override;
    // The first candidate file that exists but cannot be read (a folder, a loop of links, no
    // permission), or that no candidate exists.
    std::string WhyNot(std::string_view path) const override;
    // The file that a path names, or the .csv/.xml candidate where none exists yet.
    std::filesystem::path Resolve(std::string_view path, std::string_view defaultExtension) const;
    const std::filesystem::path& Root() const { return root_; }

private:
    std::filesystem::path root_;
};

}  // namespace wr
