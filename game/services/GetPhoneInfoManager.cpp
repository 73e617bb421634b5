/*
 * Each text getter passes Ask a lambda that makes one device query, and Ask runs it only when the
 * current services hold a device, giving empty text otherwise. The store test answers with a bool,
 * so it makes the same null check itself.
 */
#include "game/services/GetPhoneInfoManager.h"

#include "engine/core/Log.h"
#include "engine/core/WorldFwd.h"
#include "engine/services/DeviceInfo.h"

namespace {
// Looked up afresh on each call and not kept, so an answer comes from the services current at that
// moment.
engine::IDeviceInfo* Device() {
    return engine::CurrentServices().device;
}

template <class F>
std::string Ask(F&& f) {
    engine::IDeviceInfo* device = Device();
    return device ? f(*device) : std::string();
}
}  // namespace

std::string GetPhoneInfoManager::GetCountry() {
    return Ask([](engine::IDeviceInfo& d) { return d.CountryCode(); });
}
std::string GetPhoneInfoManager::GetBrand() {
    return Ask([](engine::IDeviceInfo& d) { return d.Brand(); });
}
std::string GetPhoneInfoManager::GetModel() {
    return Ask([](engine::IDeviceInfo& d) { return d.Model(); });
}
std::string GetPhoneInfoManager::GetMemory() {
    return Ask([](engine::IDeviceInfo& d) { return d.RamInfo(); });
}
std::string GetPhoneInfoManager::GetStorage() {
    return Ask([](engine::IDeviceInfo& d) { return d.RomInfo(); });
}
std::string GetPhoneInfoManager::GetSystem() {
    return Ask([](engine::IDeviceInfo& d) { return d.SystemName(); });
}
std::string GetPhoneInfoManager::GetSystem_Version() {
    return Ask([](engine::IDeviceInfo& d) { return d.OsVersion(); });
}
bool GetPhoneInfoManager::GetIsGoogleLoad() {
    engine::IDeviceInfo* device = Device();
    return device && device->HasAppStore();
}
