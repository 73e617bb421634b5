// Where the program finds its packaged assets: the binary the build writes reads the source
// tree's, any other copy (an installed one) the folder installed beside it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app/Options.h"
#include "tests/TempFolder.h"

namespace {

namespace fs = std::filesystem;

// Builds a throwaway tree of real folders and one symlink, then runs a table of paths through
// app::AssetsDirFor and compares each answer with the expected folder. No executable file is
// created, only the folders around it.
TEST(AssetsFolder, OnlyTheBuildTreesBinaryReadsTheSourceTree) {
    testing_support::TempFolder top("ringfire-options");
    fs::create_directories(top / "build");
    fs::create_directories(top / "src/assets");
    fs::create_directories(top / "prefix/bin");
    // Gives the build folder a second name that differs as text, so that row passes only if the
    // link is followed.
    fs::create_directory_symlink(top / "build", top / "linked-build");
    // Path equality compares the parts as written and does not fold "..", so this must be spelled
    // exactly as the function returns it.
    const fs::path installed = top / "prefix/bin/../share/ringfire/assets";
    const fs::path source = top / "src/assets";

    struct Case {
        const char* why;
        // Rows fill these by position; {} means an empty path, and src/gone is never created.
        fs::path executable, buildTree, sourceAssets, expected;
    } cases[] = {
        {"the build tree's binary", top / "build/ringfire", top / "build", source, source},
        {"the build tree reached through a link", top / "linked-build/ringfire", top / "build", source,
         source},
        {"an installed copy while the source tree exists", top / "prefix/bin/ringfire", top / "build", source,
         installed},
        {"a build without a source tree compiled in", top / "prefix/bin/ringfire", {}, {}, installed},
        {"the build tree's binary after the source tree went", top / "build/ringfire", top / "build",
         top / "src/gone", top / "build/../share/ringfire/assets"},
    };
    // A failed row prints its why and the remaining rows still run.
    for (const Case& c : cases)
        EXPECT_EQ(app::AssetsDirFor(c.executable, c.buildTree, c.sourceAssets), c.expected) << c.why;
}

}  // namespace
