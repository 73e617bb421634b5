// Start-up of the game program.
#include "app/Boot.h"

#include <random>

#include "app/GameWiring.h"
#include "content/Content.h"
#include "content/demo/DemoScene.h"
#include "engine/audio/AudioMixer.h"
#include "engine/core/Log.h"
#include "engine/input/InputSystem.h"
#include "engine/math/Random.h"
#include "engine/ui/EventSystem.h"
#include "game/core/SceneNames.h"
#include "game/services/AdProvider.h"
#include "platform/linux/CurlHttpClient.h"
#include "platform/linux/DataFolderLock.h"
#include "platform/linux/FolderAssetSource.h"
#include "platform/linux/LinuxDeviceInfo.h"

namespace app {

Runtime::~Runtime() {
    UnwireGame();
    // Sound stops before the mixer it reads goes away with the world.
    if (audio_) audio_->Stop();
    world_.reset();
    if (settings_ && !settings_->Flush())
        engine::Log::Error("settings not saved: {}", settings_->LastError());
}

bool Runtime::SetClock(long long nanosecondsSince1970) {
    if (!manualClock_ || followsWall_) return false;
    manualClock_->Set(
        std::chrono::system_clock::time_point(std::chrono::duration_cast<std::chrono::system_clock::duration>(
            std::chrono::nanoseconds(nanosecondsSince1970))));
    return true;
}

std::string ChooseStartScene(const engine::World& world, const std::string& requested) {
    if (!requested.empty()) return requested;
    if (std::string first = world.SceneNameAt(0); !first.empty()) return first;
    return FrameWork::scene::demo.copy();
}

namespace {

// A device described by a script (a recording of another machine), else the fixed one.
std::unique_ptr<engine::HeadlessDeviceInfo> DescribedDevice(const Options& options) {
    auto device = std::make_unique<engine::HeadlessDeviceInfo>();
    if (!options.game.languageOverride.empty()) device->language = options.game.languageOverride;
    for (const auto& [fact, value] : options.deviceFacts) {
        if (fact == "id") device->uniqueId = value;
        if (fact == "country") device->country = value;
        if (fact == "brand") device->brand = value;
        if (fact == "model") device->model = value;
        if (fact == "ram") device->ram = value;
        if (fact == "rom") device->rom = value;
        if (fact == "os") device->osVersion = value;
        if (fact == "system") device->systemName = value;
        if (fact == "appstore") device->appStore = value == "true";
    }
    return device;
}

uint64_t ChooseSeed(const Options& options) {
    if (options.seed) return *options.seed;
    std::random_device device;
    return (static_cast<uint64_t>(device()) << 32) ^ device();
}

}  // namespace

std::unique_ptr<Runtime> Boot(const Options& options, const PlatformServices& platform, std::string* error,
                              int* exitStatus) {
    engine::Log::SetEnabled(options.log);
    if (options.log && !options.logDir.empty()) {
        std::error_code ec;
        std::filesystem::create_directories(options.logDir, ec);
        if (!engine::Log::SetFile((options.logDir / "ringfire.log").string()))
            engine::Log::Warn("cannot write the log file in {}", options.logDir.string());
    }
    std::unique_ptr<Runtime> rt(new Runtime());
    rt->options_ = options;
    *exitStatus = 1;

    std::string lockError;
    if (platform::DataFolderLock::Take(options.dataDir, &rt->folderLock_, &lockError) ==
        platform::DataFolderLock::Outcome::HeldByOther) {
        *error = lockError + "; close it first, or start this one with another --data-dir";
        return nullptr;
    }

    std::string storeError;
    // A damaged store is moved aside rather than locking the player out of the game.
    engine::SettingsStore::Recovery recovery;
    const std::string storePath = (options.dataDir / "settings.db").string();
    rt->settings_ = engine::SettingsStore::OpenOrRecover(storePath, &storeError, &recovery);
    // A store that cannot be written (a read-only folder, a full disk) must not stop the game:
    // it plays on a copy in memory, and the file stays as it was.
    const bool keptInMemory = !rt->settings_;
    if (keptInMemory) {
        size_t keysRead = 0;
        rt->settings_ = engine::SettingsStore::OpenInMemoryFrom(storePath, &keysRead);
        if (!rt->settings_) {
            *error = "cannot open the settings store: " + storeError;
            return nullptr;
        }
        engine::Log::Error(
            "{}; playing on a store in memory ({} keys read), this session's progress "
            "will not be kept",
            storeError, keysRead);
    }
    rt->assets_ = std::make_unique<platform::FolderAssetSource>(options.assetsDir);
    if (!std::filesystem::is_directory(options.assetsDir))
        engine::Log::Warn("assets folder {} does not exist", options.assetsDir.string());

    engine::Services services;
    services.settings = rt->settings_.get();
    services.assets = rt->assets_.get();
    services.renderer = platform.renderer ? platform.renderer : &rt->nullRenderer_;
    rt->audio_ = platform.audio ? platform.audio : &rt->nullAudio_;
    services.audio = rt->audio_;
    if (options.headless) {
        // Headless runs are repeatable: game time drives the clock, the device is fixed and
        // the network is only reached when a collection server was named.
        rt->manualClock_ = std::make_unique<engine::ManualClock>();
        services.clock = rt->manualClock_.get();
        rt->device_ = DescribedDevice(options);
        if (options.game.telemetryUrl.empty())
            rt->http_ = std::make_unique<engine::OfflineHttpClient>();
        else
            rt->http_ = std::make_unique<platform::CurlHttpClient>();
    } else {
        // The window's calendar follows the wall, unless a script replays a recorded one.
        rt->manualClock_ = std::make_unique<engine::ManualClock>();
        services.clock = rt->manualClock_.get();
        rt->followsWall_ = !options.scriptSetsClock;
        if (options.deviceFacts.empty())
            rt->device_ = std::make_unique<platform::LinuxDeviceInfo>(options.dataDir);
        else
            rt->device_ = DescribedDevice(options);
        rt->http_ = std::make_unique<platform::CurlHttpClient>();
    }
    services.device = rt->device_.get();
    services.http = rt->http_.get();

    rt->seed_ = ChooseSeed(options);
    engine::Random::InitState(rt->seed_);
    rt->world_ = std::make_unique<engine::World>(services);
    engine::World& world = *rt->world_;
    // Input first, then the event system that turns it into widget events.
    world.GetSystem<engine::InputSystem>();
    world.GetSystem<engine::EventSystem>();
    rt->audio_->Start(world.GetSystem<engine::AudioMixer>());
    WireGame(options, rt->probe_);
    if (recovery.Happened()) TellStoreRecovered();
    if (!recovery.lostFromLog.empty()) TellStoreRolledBack();
    if (keptInMemory) TellStoreNotKept();
    // The stand-in advertising service plays videos, has none, or pays at once (--ads).
    AdProvider::mode = options.game.ads == AdsMode::None      ? AdProvider::Mode::None
                       : options.game.ads == AdsMode::Instant ? AdProvider::Mode::Instant
                                                              : AdProvider::Mode::Available;
    content::RegisterAll(world);
    if (!content::LoadErrors().empty()) {
        // Like a malformed design table, a broken authored file stops the start.
        std::string all;
        for (const std::string& e : content::LoadErrors()) all += "\n  " + e;
        *error = "the authored files have faults:" + all;
        return nullptr;
    }

    rt->startScene_ = ChooseStartScene(world, options.startScene);
    if (!world.HasScene(rt->startScene_)) {
        *error = "no scene named '" + rt->startScene_ + "' is registered";
        *exitStatus = 2;
        return nullptr;
    }
    world.LoadScene(rt->startScene_);
    *exitStatus = 0;
    return rt;
}

}  // namespace app
