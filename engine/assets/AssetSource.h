// The packaged files (design tables, "ad.txt", templates, model and effect descriptions), named
// by their path inside the package ("Configs/Hero.json"). Folder names match regardless of case
// ("Heros/" and "heros/" are one folder), and nothing outside the package is ever read: an
// absolute path or a ".." part reads as a missing file.
//
// The package need not be a folder (a phone's packaged assets have no paths), so this hands out
// bytes, never file names. The desktop reads a folder (platform::FolderAssetSource).
#pragma once

#include <optional>
#include <string>

namespace engine {

class AssetSource {
  public:
    virtual ~AssetSource() = default;
    // The file's bytes, or nothing if it does not exist or cannot be read.
    virtual std::optional<std::string> ReadText(const std::string& relativePath) const = 0;
    virtual bool Exists(const std::string& relativePath) const = 0;
};

}  // namespace engine
