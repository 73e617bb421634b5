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
    std::string UniqueId() override { return uniqueId; }
    std::string CountryCode() override { return country; }
    std::string Brand() override { return "Headless"; }
    std::string Model() override { return "Simulator"; }
    std::string RamInfo() override { return "4.0 GB"; }
    std::string RomInfo() override { return "64.0 GB"; }
    std::string OsVersion() override { return "1.0"; }
    std::string SystemName() override { return "Linux"; }
    bool HasAppStore() override { return false; }
    std::string SystemLanguage() override { return language; }
};

}  // namespace engine
