// The packaged files read from a folder on disk (the build tree's assets/, or an installed copy).
// Folder names match regardless of case; a link that leads out of the folder reads as a missing
// file, as does any path naming something outside it.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "engine/assets/AssetSource.h"

namespace platform {

class FolderAssetSource final : public engine::AssetSource {
  public:
    explicit FolderAssetSource(std::filesystem::path root) : root_(std::move(root)) {}
    const std::filesystem::path& root() const { return root_; }
    std::optional<std::string> ReadText(const std::string& relativePath) const override;
    bool Exists(const std::string& relativePath) const override;
    // The real path of a file, resolving folder-name case; nothing if absent.
    std::optional<std::filesystem::path> Resolve(const std::string& relativePath) const;

  private:
    std::optional<std::filesystem::path> Find(const std::string& relativePath) const;
    std::filesystem::path root_;
};

}  // namespace platform
