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

std::string ChooseStartScene(const engine::World& world, const std::string& requested) {
    if (!requested.empty()) return requested;
    if (std::string first = world.SceneNameAt(0); !first.empty()) return first;
    return FrameWork::scene::demo.copy();
}

namespace {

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

    std::string storeError;
    // A damaged store is moved aside rather than locking the player out of the game.
    engine::SettingsStore::Recovery recovery;
    rt->settings_ = engine::SettingsStore::OpenOrRecover((options.dataDir / "settings.db").string(),
                                                         &storeError, &recovery);
    if (!rt->settings_) {
        *error = "cannot open the settings store: " + storeError;
        return nullptr;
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
        auto device = std::make_unique<engine::HeadlessDeviceInfo>();
        if (!options.game.languageOverride.empty()) device->language = options.game.languageOverride;
        rt->device_ = std::move(device);
        if (options.game.telemetryUrl.empty())
            rt->http_ = std::make_unique<engine::OfflineHttpClient>();
        else
            rt->http_ = std::make_unique<platform::CurlHttpClient>();
    } else {
        rt->systemClock_ = std::make_unique<engine::SystemClock>();
        services.clock = rt->systemClock_.get();
        rt->device_ = std::make_unique<platform::LinuxDeviceInfo>(options.dataDir);
        rt->http_ = std::make_unique<platform::CurlHttpClient>();
    }
    services.device = rt->device_.get();
    services.http = rt->http_.get();

    engine::Random::InitState(ChooseSeed(options));
    rt->world_ = std::make_unique<engine::World>(services);
    engine::World& world = *rt->world_;
    // Input first, then the event system that turns it into widget events.
    world.GetSystem<engine::InputSystem>();
    world.GetSystem<engine::EventSystem>();
    rt->audio_->Start(world.GetSystem<engine::AudioMixer>());
    WireGame(options, rt->probe_);
    if (recovery.Happened()) TellStoreRecovered();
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
