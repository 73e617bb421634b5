// Packaged files by relative path: folder names in any case, and nothing outside the folder.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>

#include "platform/linux/FolderAssetSource.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

// Builds a throwaway directory tree for the test and checks that asset lookup stays within its
// assets folder. The constructor places one real asset and, next to it, a link to a file above
// that folder. Nearly all the refused paths point at something that exists, so an empty result
// shows a refusal and not just a missing file.
class FolderAssetSourceTest : public testing::Test {
  protected:
    FolderAssetSourceTest() {
        // mkdtemp overwrites the six X characters in place, so the pattern must be a mutable
        // string.
        std::string pattern = (fs::temp_directory_path() / "ringfire-assets-XXXXXX").string();
        if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
        top_ = pattern;
        fs::create_directories(top_ / "assets" / "Models");
        std::ofstream(top_ / "assets" / "Models" / "hero.json") << "inside";
        std::ofstream(top_ / "secret.txt") << "outside";
        fs::create_symlink(top_ / "secret.txt", top_ / "assets" / "Models" / "link.json");
    }
    ~FolderAssetSourceTest() override {
        // Takes the error from remove_all, which would otherwise throw out of a destructor and end
        // the test program.
        std::error_code ignored;
        fs::remove_all(top_, ignored);
    }
    fs::path top_;
};

TEST_F(FolderAssetSourceTest, ReadsInsideTheFolderInAnyCaseAndNothingOutsideIt) {
    FolderAssetSource assets(top_ / "assets");
    EXPECT_EQ(assets.ReadText("Models/hero.json"), "inside");
    EXPECT_EQ(assets.ReadText("models/hero.json"), "inside");
    EXPECT_EQ(assets.ReadText("./Models/hero.json"), "inside");
    // In "Models/../../secret.txt" one step down and two up end in top_, beside the assets folder.
    const std::string refused[] = {
        "../secret.txt",
        "Models/../../secret.txt",
        "models/../../secret.txt",
        (top_ / "secret.txt").string(),
        (top_ / "assets" / "Models" / "hero.json").string(),  // absolute, even inside
        "Models/link.json",                                   // a link that leads out
        "",
    };
    for (const std::string& path : refused) {
        EXPECT_EQ(assets.ReadText(path), std::nullopt) << path;
        EXPECT_FALSE(assets.Exists(path)) << path;
    }
}

}  // namespace
}  // namespace platform
