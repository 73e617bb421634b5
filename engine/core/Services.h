// The platform services the world reaches through interfaces. Each has a headless
// implementation, so the whole game runs without a window, sound card or network.
// Null members mean "not available"; the world never owns them.
#pragma once

namespace engine {

class IRenderer;
class IAudioOutput;
class IClock;
class IDeviceInfo;
class IHttpClient;
class SettingsStore;
class AssetSource;

struct Services {
    IRenderer* renderer = nullptr;
    IAudioOutput* audio = nullptr;
    IClock* clock = nullptr;
    IDeviceInfo* device = nullptr;
    IHttpClient* http = nullptr;
    SettingsStore* settings = nullptr;
    AssetSource* assets = nullptr;
};

}  // namespace engine
