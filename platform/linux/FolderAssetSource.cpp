// The folder reader of the packaged files.
#include "platform/linux/FolderAssetSource.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <sstream>

namespace platform {

namespace {

namespace fs = std::filesystem;

std::string Lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
    return s;
}

// A path written by data (a model index, a template) may name only what lies in the folder: no
// absolute path and no way up.
bool StaysInside(const fs::path& relative) {
    if (relative.empty() || relative.has_root_path()) return false;
    return std::none_of(relative.begin(), relative.end(), [](const fs::path& part) { return part == ".."; });
}

// True when the real file (links followed) lies under the real folder.
bool IsUnder(const fs::path& root, const fs::path& file) {
    std::error_code ec;
    const fs::path realRoot = fs::weakly_canonical(root, ec);
    if (ec) return false;
    const fs::path realFile = fs::weakly_canonical(file, ec);
    if (ec) return false;
    auto [rootEnd, fileAt] =
        std::mismatch(realRoot.begin(), realRoot.end(), realFile.begin(), realFile.end());
    (void)fileAt;
    return rootEnd == realRoot.end();
}

}  // namespace

std::optional<std::filesystem::path> FolderAssetSource::Resolve(const std::string& relativePath) const {
    auto found = Find(relativePath);
    if (found && !IsUnder(root_, *found)) return std::nullopt;  // a link that leads out of the folder
    return found;
}

std::optional<std::filesystem::path> FolderAssetSource::Find(const std::string& relativePath) const {
    if (!StaysInside(fs::path(relativePath))) return std::nullopt;
    fs::path exact = root_ / relativePath;
    std::error_code ec;
    if (fs::exists(exact, ec)) return exact;
    // Walk the path one part at a time, matching folder names without regard to case.
    fs::path current = root_;
    fs::path rel(relativePath);
    for (auto it = rel.begin(); it != rel.end(); ++it) {
        fs::path candidate = current / *it;
        if (fs::exists(candidate, ec)) {
            current = candidate;
            continue;
        }
        bool found = false;
        for (auto& entry : fs::directory_iterator(current, ec)) {
            if (Lower(entry.path().filename().string()) == Lower(it->string())) {
                current = entry.path();
                found = true;
                break;
            }
        }
        if (!found) return std::nullopt;
    }
    return current;
}

bool FolderAssetSource::Exists(const std::string& relativePath) const {
    return Resolve(relativePath).has_value();
}

std::optional<std::string> FolderAssetSource::ReadText(const std::string& relativePath) const {
    auto path = Resolve(relativePath);
    if (!path) return std::nullopt;
    std::ifstream in(*path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

}  // namespace platform
