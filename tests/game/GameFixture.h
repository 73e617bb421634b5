// A headless world for game tests: settings in memory, the packaged assets, a manual clock
// and fixed device facts. Frames advance at 1/60 s. The game's long-lived holders are reset
// around each test so no state leaks from one world into the next.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>

#include "content/Content.h"
#include "engine/core/World.h"
#include "engine/services/Clock.h"
#include "engine/services/DeviceInfo.h"
#include "engine/services/Renderer.h"
#include "engine/settings/SettingsStore.h"
#include "game/core/Globe.h"
#include "game/core/Manager.h"
#include "game/core/Sys.h"
#include "game/data/GameDate.h"
#include "game/services/Net_http.h"
#include "platform/linux/FolderAssetSource.h"

class GameFixture : public ::testing::Test {
  protected:
    static constexpr double kFrame = 1.0 / 60.0;

    GameFixture() : assets(RINGFIRE_SOURCE_ASSETS) {
        ResetGameState();
        std::string error;
        store = engine::SettingsStore::Open(":memory:", &error);
        EXPECT_TRUE(store) << error;
        world = std::make_unique<engine::World>(Services());
    }
    // The fixture's store, assets, clock, device facts and renderer, for a test that builds a
    // world of its own (a restart on the same store, another device, a network).
    engine::Services Services() {
        engine::Services services;
        services.settings = store.get();
        services.assets = &assets;
        services.clock = &clock;
        services.device = &device;
        services.renderer = &renderer;
        return services;
    }
    ~GameFixture() override {
        world.reset();
        ResetGameState();
    }

    // Registers every authored scene and template.
    void RegisterContent() { content::RegisterAll(*world); }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) world->Tick(kFrame);
    }
    // Runs frames until pred holds (checked after each frame); returns the frames run, or -1.
    template <class Pred>
    int FramesUntil(Pred pred, int limit = 60 * 60) {
        for (int i = 1; i <= limit; ++i) {
            world->Tick(kFrame);
            if (pred()) return i;
        }
        return -1;
    }
    // The telemetry reports of one kind still queued, each as its form.
    static std::vector<HttpForm> Reports(Http_OP op) {
        std::vector<HttpForm> out;
        if (Net_http* net = Net_http::existingInstance())
            for (const MessageData& m : net->messageDatas)
                if (m._OP == op) out.push_back(m._dic);
        return out;
    }
    static std::string Field(const HttpForm& form, const std::string& name) {
        for (const auto& [key, value] : form)
            if (key == name) return value;
        return "";
    }
    std::string ActiveScene() const { return world->activeScene() ? world->activeScene()->name : ""; }

    static void ResetGameState() {
        FrameWork::Manager::ResetForNewWorld();
        Sys::ResetInstance();
        GameDate::ResetInstance();
        Globe::nextSceneName.clear();
    }

    platform::FolderAssetSource assets;
    engine::ManualClock clock{std::chrono::system_clock::time_point{} + std::chrono::hours(24 * 365 * 54)};
    engine::HeadlessDeviceInfo device;
    engine::NullRenderer renderer;
    std::unique_ptr<engine::SettingsStore> store;
    std::unique_ptr<engine::World> world;
};
