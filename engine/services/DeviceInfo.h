// Facts about the device the game runs on. Every value is best effort: a fact that cannot
// be read comes back as empty text (or false), never as a failure.
#pragma once

#include <string>

namespace engine {

class IDeviceInfo {
  public:
    virtual ~IDeviceInfo() = default;
    virtual std::string UniqueId() = 0;     // stable for this installation
    virtual std::string CountryCode() = 0;  // e.g. "CN", "US"
    virtual std::string Brand() = 0;
    virtual std::string Model() = 0;
    virtual std::string RamInfo() = 0;  // total memory, human readable
    virtual std::string RomInfo() = 0;  // total storage, human readable
    virtual std::string OsVersion() = 0;
    virtual std::string SystemName() = 0;  // "Android", "Linux", ...
    virtual bool HasAppStore() = 0;
    virtual std::string SystemLanguage() = 0;  // e.g. "zh", "en"
};

// Fixed answers for headless runs and tests.
class HeadlessDeviceInfo final : public IDeviceInfo {
  public:
    std::string uniqueId = "headless-device";
    std::string country = "CN";
    std::string language = "zh";
    std::string brand = "Headless";
    std::string model = "Simulator";
    std::string ram = "4.0 GB";
    std::string rom = "64.0 GB";
    std::string osVersion = "1.0";
    std::string systemName = "Linux";
    bool appStore = false;
    std::string UniqueId() override { return uniqueId; }
    std::string CountryCode() override { return country; }
    std::string Brand() override { return brand; }
    std::string Model() override { return model; }
    std::string RamInfo() override { return ram; }
    std::string RomInfo() override { return rom; }
    std::string OsVersion() override { return osVersion; }
    std::string SystemName() override { return systemName; }
    bool HasAppStore() override { return appStore; }
    std::string SystemLanguage() override { return language; }
};

}  // namespace engine
