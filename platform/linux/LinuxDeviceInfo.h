// Device facts read from a Linux system: the hardware description under /sys, memory from
// /proc/meminfo, storage of the data folder's file system, the kernel version and the locale.
// The identifier is a random one made on first use and kept in the data folder.
#pragma once

#include <filesystem>
#include <string>

#include "engine/services/DeviceInfo.h"

namespace platform {

class LinuxDeviceInfo final : public engine::IDeviceInfo {
  public:
    // sysRoot lets tests point the hardware and memory files at a fixture folder.
    explicit LinuxDeviceInfo(std::filesystem::path dataDir, std::filesystem::path sysRoot = "/");

    std::string UniqueId() override;
    std::string CountryCode() override;
    std::string Brand() override;
    std::string Model() override;
    std::string RamInfo() override;
    std::string RomInfo() override;
    std::string OsVersion() override;
    std::string SystemName() override { return "Linux"; }
    bool HasAppStore() override { return false; }
    std::string SystemLanguage() override;

    // "zh_CN.UTF-8" -> country "CN", language "zh"; empty parts when the text has none.
    static std::string CountryFromLocale(const std::string& locale);
    static std::string LanguageFromLocale(const std::string& locale);
    // 8'000'000 kB -> "7.6 GB".
    static std::string FormatBytes(unsigned long long bytes);

  private:
    std::string ReadFirstLine(const std::filesystem::path& relative) const;
    static std::string Locale();

    std::filesystem::path dataDir_;
    std::filesystem::path sysRoot_;
};

}  // namespace platform
