// Start-up of the game program: opens the settings store and assets, sets up the services
// (headless ones unless the desktop front end hands in its own), seeds the random source,
// builds the world with every registered scene and asks for the start scene.
#pragma once

#include <memory>
#include <string>

#include "app/GameProbe.h"
#include "app/Options.h"
#include "engine/assets/AssetSource.h"
#include "engine/core/World.h"
#include "engine/services/AudioOutput.h"
#include "engine/services/Clock.h"
#include "engine/services/DeviceInfo.h"
#include "engine/services/Http.h"
#include "engine/services/Renderer.h"
#include "engine/settings/SettingsStore.h"
#include "platform/linux/DataFolderLock.h"

namespace app {

// What a windowed run supplies instead of the headless services (null keeps the headless one).
struct PlatformServices {
    engine::IRenderer* renderer = nullptr;
    engine::IAudioOutput* audio = nullptr;
};

// Everything the program owns while it runs. Members are declared so that the world goes
// first on shutdown, while the store and services it uses still exist.
class Runtime {
  public:
    ~Runtime();

    const Options& options() const { return options_; }
    engine::World& world() { return *world_; }
    engine::SettingsStore& settings() { return *settings_; }
    // Moves the calendar clock to the frame about to run: on by the frame's length, or, in the
    // window, to the wall clock's time. The game reads one time per frame, so a recording of
    // the run knows every time the game saw.
    void AdvanceClock(double seconds) {
        if (followsWall_)
            manualClock_->Set(std::chrono::system_clock::now());
        else
            manualClock_->Advance(std::chrono::duration<double>(seconds));
    }
    // Sets the run's own clock (a replayed calendar); false when the run follows the wall.
    bool SetClock(long long nanosecondsSince1970);
    // The random source's seed, as given or as chosen.
    uint64_t seed() const { return seed_; }
    const std::string& startScene() const { return startScene_; }
    // Filled in by the program from the game; read by the automation driver.
    GameProbe& probe() { return probe_; }

  private:
    friend std::unique_ptr<Runtime> Boot(const Options&, const PlatformServices&, std::string*, int*);
    Runtime() = default;

    Options options_;
    // Held until everything else is gone, the store last of all.
    std::unique_ptr<platform::DataFolderLock> folderLock_;
    std::unique_ptr<engine::SettingsStore> settings_;
    std::unique_ptr<engine::AssetSource> assets_;
    engine::NullRenderer nullRenderer_;
    engine::NullAudioOutput nullAudio_;
    std::unique_ptr<engine::ManualClock> manualClock_;
    bool followsWall_ = false;
    std::unique_ptr<engine::IDeviceInfo> device_;
    std::unique_ptr<engine::IHttpClient> http_;
    engine::IAudioOutput* audio_ = nullptr;
    GameProbe probe_;
    std::string startScene_;
    uint64_t seed_ = 0;
    std::unique_ptr<engine::World> world_;
};

// Boots the game. The start scene is requested and built by the first frame. On failure
// returns null with a reason and the exit status to use (1: another copy of the game holds the
// data folder, or the authored files have faults; 2: the command line named something that does
// not exist). A store that cannot be written is no failure: the game plays on one in memory.
std::unique_ptr<Runtime> Boot(const Options& options, const PlatformServices& platform, std::string* error,
                              int* exitStatus);

// The scene a run starts in: --scene, else build index 0, else the demo scene.
std::string ChooseStartScene(const engine::World& world, const std::string& requested);

}  // namespace app
