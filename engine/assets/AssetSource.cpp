/*
 * Finds a file under root_ by a relative path whose letter case may differ from the names on disk,
 * and reads it whole. Exists and ReadText both go through Resolve, so they agree on which file a
 * path names. Nothing is cached: each call asks the file system again.
 */
#include "engine/assets/AssetSource.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <sstream>

namespace engine {

namespace {
// The unsigned char parameter matters: std::tolower is undefined for negative char values.
std::string Lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
    return s;
}
}  // namespace

std::optional<std::filesystem::path> AssetSource::Resolve(const std::string& relativePath) const {
    namespace fs = std::filesystem;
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
        // A folder that cannot be opened gives an empty listing here, so the part counts as not
        // found.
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

bool AssetSource::Exists(const std::string& relativePath) const { return Resolve(relativePath).has_value(); }

std::optional<std::string> AssetSource::ReadText(const std::string& relativePath) const {
    auto path = Resolve(relativePath);
    if (!path) return std::nullopt;
    // Binary mode keeps line endings as stored.
    std::ifstream in(*path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

}  // namespace engine
