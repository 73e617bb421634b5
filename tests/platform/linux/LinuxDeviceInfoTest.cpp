// Device facts on Linux: locale parsing, sizes, hardware files from a fixture root, and an
// identifier that is made once and then kept.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/linux/LinuxDeviceInfo.h"

using platform::LinuxDeviceInfo;
namespace fs = std::filesystem;

namespace {

// Checks how device facts are derived from text and files, without relying on the machine that
// runs the tests. The static parsers get literal input, while the fixture builds a small tree with
// its own sys and proc folders and passes it to LinuxDeviceInfo as the second argument.
struct LocaleCase {
    const char* locale;
    const char* country;
    const char* language;
};

TEST(LinuxDeviceInfo, ReadsCountryAndLanguageFromTheLocale) {
    const LocaleCase cases[] = {
        {"zh_CN.UTF-8", "CN", "zh"},
        {"en_US", "US", "en"},
        {"de_DE@euro", "DE", "de"},
        {"C", "", ""},
        {"", "", ""},
        {"fr", "", "fr"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(LinuxDeviceInfo::CountryFromLocale(c.locale), c.country) << c.locale;
        EXPECT_EQ(LinuxDeviceInfo::LanguageFromLocale(c.locale), c.language) << c.locale;
    }
}

// Units are powers of 1024: 8 shifted by 30 is 8 * 1024^3 bytes. The ull suffix keeps that shift
// from overflowing an int.
TEST(LinuxDeviceInfo, FormatsSizes) {
    EXPECT_EQ(LinuxDeviceInfo::FormatBytes(8ull << 30), "8.0 GB");
    EXPECT_EQ(LinuxDeviceInfo::FormatBytes(512ull << 20), "512 MB");
}

class LinuxDeviceInfoFiles : public ::testing::Test {
  protected:
    void SetUp() override {
        root = fs::temp_directory_path() / ("devinfo-" + std::to_string(::getpid()));
        // Clears what an earlier process with the same id may have left, so no stored identifier
        // carries over.
        fs::remove_all(root);
        fs::create_directories(root / "sys/class/dmi/id");
        fs::create_directories(root / "proc");
        std::ofstream(root / "sys/class/dmi/id/sys_vendor") << "Acme Computers\n";
        std::ofstream(root / "proc/meminfo") << "MemTotal:       16384000 kB\nMemFree: 1 kB\n";
    }
    void TearDown() override { fs::remove_all(root); }
    fs::path root;
};

TEST_F(LinuxDeviceInfoFiles, ReadsHardwareFilesAndLeavesMissingOnesEmpty) {
    LinuxDeviceInfo info(root / "data", root);
    EXPECT_EQ(info.Brand(), "Acme Computers");
    EXPECT_EQ(info.Model(), "") << "a missing file reads as empty text, never a failure";
    // 16384000 kB / 1024 / 1024 = 15.625, shown with one decimal.
    EXPECT_EQ(info.RamInfo(), "15.6 GB");
    EXPECT_FALSE(info.HasAppStore());
}

TEST_F(LinuxDeviceInfoFiles, IdentifierIsMadeOnceAndKept) {
    LinuxDeviceInfo first(root / "data", root);
    std::string id = first.UniqueId();
    EXPECT_EQ(id.size(), 32u);
    // A separate object on the same data folder, so the match can't come from a value held in
    // memory by the first.
    LinuxDeviceInfo second(root / "data", root);
    EXPECT_EQ(second.UniqueId(), id);
}

}  // namespace
