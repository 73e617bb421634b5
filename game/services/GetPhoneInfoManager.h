// Facts about the player's device for the save record and the telemetry forms. Every value is
// best effort: one that cannot be read is empty text (false for the store test).
#pragma once

#include <string>

class GetPhoneInfoManager {
  public:
    static std::string GetCountry();
    static std::string GetBrand();
    static std::string GetModel();
    static std::string GetMemory();
    static std::string GetStorage();
    // The operating system's name ("Android" on phones, "Linux" on the desktop).
    static std::string GetSystem();
    static std::string GetSystem_Version();
    static bool GetIsGoogleLoad();
};
