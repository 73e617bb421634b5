// Reads packaged files (design tables, "ad.txt", model and effect descriptions) from the
// assets folder. Paths are relative to that folder; folder names match regardless of case.
// Nothing outside the folder is ever read: an absolute path, a ".." part or a link leading out
// reads as a missing file.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace engine {

class AssetSource {
  public:
    explicit AssetSource(std::filesystem::path root) : root_(std::move(root)) {}
    const std::filesystem::path& root() const { return root_; }
    // The file's bytes, or nothing if it does not exist or cannot be read.
    std::optional<std::string> ReadText(const std::string& relativePath) const;
    bool Exists(const std::string& relativePath) const;
    // The real path of a file, resolving folder-name case; nothing if absent.
    std::optional<std::filesystem::path> Resolve(const std::string& relativePath) const;

  private:
    std::optional<std::filesystem::path> Find(const std::string& relativePath) const;
    std::filesystem::path root_;
};

}  // namespace engine
