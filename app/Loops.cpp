// Headless and desktop frame loops.
#include "app/Loops.h"

#include <atomic>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <string>
#include <vector>

#include "app/Autoplay.h"
#include "app/Boot.h"
#include "app/Driver.h"
#include "app/GameWiring.h"
#include "app/RunRecording.h"

#ifdef RINGFIRE_HAS_DESKTOP
#include "platform/desktop/DesktopPlatform.h"
#endif

namespace app {

namespace {

volatile std::sig_atomic_t g_stopRequested = 0;

// Ctrl-C or a TERM ends the run between frames, so the store is flushed on the way out.
void InstallStopHandlers() {
    auto handler = [](int) { g_stopRequested = 1; };
    std::signal(SIGINT, handler);
    std::signal(SIGTERM, handler);
}

bool FrameLimitReached(const Options& options, engine::World& world) {
    return options.frames && world.time().frameCount >= *options.frames;
}

// A start-up failure of the game (a broken design table) ends the run with its reason.
bool StoppedByGame(int& status) {
    std::string why = GameStartFailure();
    if (why.empty()) return false;
    std::fprintf(stderr, "ringfire: cannot start the game: %s\n", why.c_str());
    status = 1;
    return true;
}

int ExitStatusFor(RunOutcome outcome, const Options& options) {
    switch (outcome) {
        case RunOutcome::Finished:
            return 0;
        case RunOutcome::Failed:
            return 1;
        case RunOutcome::Stopped:
            if (options.frames)
                std::fprintf(stderr, "note: the script was cut short after %lld frames\n", *options.frames);
            return 0;
    }
    return 1;
}

void SaveFinalScreenshot(const Options& options, engine::IRenderer* renderer, int& status) {
    if (options.screenshotPath.empty()) return;
    if (!renderer || !renderer->SaveScreenshot(options.screenshotPath.string())) {
        std::fprintf(stderr, "note: no screenshot taken for '%s' (this run draws nothing)\n",
                     options.screenshotPath.c_str());
        if (!options.headless) status = 1;  // a window that cannot capture is a real failure
    }
}

// The autoplay player until its battles are done; its report goes to the file or stdout.
int PlayAutomatically(Runtime& rt, const std::function<bool(double)>& runFrame, RunRecording& recording) {
    const Options& options = rt.options();
    std::ofstream file;
    if (!options.reportPath.empty()) {
        file.open(options.reportPath, std::ios::binary | std::ios::trunc);
        if (!file) {
            std::fprintf(stderr, "ringfire: cannot write the report %s\n", options.reportPath.c_str());
            return 1;
        }
    }
    AutoplaySettings settings;
    settings.battles = options.autoplayBattles;
    settings.instantVideos = options.game.ads == AdsMode::Instant;
    settings.report = file.is_open() ? &file : nullptr;
    settings.skill = options.autoplaySkill.value_or(AutoplaySkill::Perfect);
    settings.seed = options.seed.value_or(0);
    if (!options.recordPath.empty())
        settings.recordBattle = [&recording](long long battle) {
            return recording.WriteBattleScript(battle);
        };
    Autoplay player(
        rt.world(), rt.probe(), [&runFrame] { return runFrame(kFrameSeconds); }, settings);
    int status = player.Run();
    if (!file.is_open()) return status;
    file.close();
    if (file.fail()) {
        std::fprintf(stderr, "ringfire: the report %s could not be written whole\n",
                     options.reportPath.c_str());
        return 1;
    }
    return status;
}

// Plays a script if there is one, otherwise runs frames until the limit or a stop request.
int Play(Runtime& rt, RunRecording& recording, const Script* script,
         const std::function<bool(double)>& runFrame, std::function<void(engine::Key)> onKey = {},
         std::function<void(glm::vec2)> onWindow = {}) {
    const Options& options = rt.options();
    int status = 0;
    if (script) {
        Driver driver(rt.world(), rt.probe(), runFrame);
        driver.onKey = std::move(onKey);
        driver.onWindow = std::move(onWindow);
        driver.onClock = [&rt](long long nanoseconds) { rt.SetClock(nanoseconds); };
        status = ExitStatusFor(driver.Run(*script), options);
    } else if (options.autoplay) {
        status = PlayAutomatically(rt, runFrame, recording);
    } else {
        while (runFrame(kFrameSeconds)) {
        }
    }
    if (!recording.Finish() && status == 0) status = 1;
    return status;
}

// Starts the recorder; null after printing why (--record names a file that cannot be written).
std::unique_ptr<RunRecording> StartRecording(Runtime& rt, engine::IRenderer* renderer) {
    std::string error;
    auto recording = RunRecording::Start(rt, renderer, &error);
    if (!recording) std::fprintf(stderr, "ringfire: %s\n", error.c_str());
    return recording;
}

// With RINGFIRE_FRAME_TIMES=FILE the desktop loop writes one line per frame: the wall time
// since the previous frame and the CPU time the whole process (render threads included)
// spent in it, both in milliseconds. bench/idle_menu_bench.sh reads it.
class FrameTimesLog {
  public:
    FrameTimesLog() {
        if (const char* path = std::getenv("RINGFIRE_FRAME_TIMES"); path && *path) path_ = path;
        if (!path_.empty()) samples_.reserve(1 << 14);
    }
    ~FrameTimesLog() {
        if (path_.empty()) return;
        FILE* file = std::fopen(path_.c_str(), "w");
        if (!file) {
            std::fprintf(stderr, "ringfire: cannot write frame times to %s\n", path_.c_str());
            return;
        }
        for (const Sample& s : samples_) std::fprintf(file, "%.3f %.3f\n", s.wallMs, s.cpuMs);
        std::fclose(file);
    }
    void FrameDone() {
        if (path_.empty()) return;
        const double wall = Now(CLOCK_MONOTONIC), cpu = Now(CLOCK_PROCESS_CPUTIME_ID);
        if (lastWall_ > 0) samples_.push_back({wall - lastWall_, cpu - lastCpu_});
        lastWall_ = wall;
        lastCpu_ = cpu;
    }

  private:
    struct Sample {
        double wallMs, cpuMs;
    };
    static double Now(clockid_t clock) {
        timespec t{};
        clock_gettime(clock, &t);
        return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) * 1e-6;
    }
    std::string path_;
    std::vector<Sample> samples_;
    double lastWall_ = 0, lastCpu_ = 0;
};

// With RINGFIRE_FIRST_FRAME=FILE the loop writes, once its first frame is done, the system's
// monotonic clock in milliseconds; a launcher that read the same clock just before starting
// the game gets the time from start to first frame (bench/memory_bench.sh).
class FirstFrameStamp {
  public:
    FirstFrameStamp() {
        if (const char* path = std::getenv("RINGFIRE_FIRST_FRAME"); path && *path) path_ = path;
    }
    void FrameDone() {
        if (path_.empty()) return;
        timespec t{};
        clock_gettime(CLOCK_MONOTONIC, &t);
        if (FILE* file = std::fopen(path_.c_str(), "w")) {
            std::fprintf(file, "%.3f\n",
                         static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) * 1e-6);
            std::fclose(file);
        } else {
            std::fprintf(stderr, "ringfire: cannot write the first frame's time to %s\n", path_.c_str());
        }
        path_.clear();
    }

  private:
    std::string path_;
};

}  // namespace

int RunHeadless(const Options& options, const Script* script) {
    std::string error;
    int status = 1;
    auto rt = Boot(options, PlatformServices{}, &error, &status);
    if (!rt) {
        std::fprintf(stderr, "ringfire: %s\n", error.c_str());
        return status;
    }
    InstallStopHandlers();
    engine::World& world = rt->world();
    auto recording = StartRecording(*rt, nullptr);
    if (!recording) return 1;
    int gameStatus = 0;
    FirstFrameStamp firstFrame;
    auto runFrame = [&](double seconds) {
        if (g_stopRequested || FrameLimitReached(options, world)) return false;
        rt->AdvanceClock(seconds);
        world.Tick(seconds);
        firstFrame.FrameDone();
        recording->FrameDone();
        return !StoppedByGame(gameStatus);
    };
    status = Play(*rt, *recording, script, runFrame);
    if (gameStatus) return gameStatus;
    SaveFinalScreenshot(options, world.services().renderer, status);
    recording.reset();  // before the world it reads
    return status;
}

#ifdef RINGFIRE_HAS_DESKTOP

bool DesktopAvailable() {
    return true;
}

int RunDesktop(const Options& options, const Script* script) {
    desktop::DesktopConfig config;
    config.width = options.windowWidth;
    config.height = options.windowHeight;
    config.fullscreen = options.fullscreen;
    std::string error;
    auto platform = desktop::DesktopPlatform::Create(config, &error);
    if (!platform) {
        std::fprintf(stderr, "ringfire: cannot open the window: %s\n", error.c_str());
        return 1;
    }
    // Benchmarks measure the renderer's headroom: RINGFIRE_UNCAPPED=1 lifts the 60 fps cap.
    if (const char* uncapped = std::getenv("RINGFIRE_UNCAPPED"); uncapped && std::string(uncapped) == "1")
        platform->SetMaxFramesPerSecond(0);
    int status = 1;
    auto rt = Boot(options, PlatformServices{platform->renderer(), platform->audio()}, &error, &status);
    if (!rt) {
        std::fprintf(stderr, "ringfire: %s\n", error.c_str());
        return status;
    }
    InstallStopHandlers();
    engine::World& world = rt->world();
    auto recording = StartRecording(*rt, platform->renderer());
    if (!recording) return 1;
    using Clock = std::chrono::steady_clock;
    auto last = Clock::now();
    // A script replays at fixed 1/60 s frames, as headless, so both see the same game; free
    // play follows the wall clock (the engine clamps long stalls).
    int gameStatus = 0;
    FrameTimesLog frameTimes;
    FirstFrameStamp firstFrame;
    auto runFrame = [&](double seconds) {
        while (true) {
            if (g_stopRequested || FrameLimitReached(options, world)) return false;
            if (!platform->PumpEvents(world)) return false;
            auto now = Clock::now();
            double elapsed = std::chrono::duration<double>(now - last).count();
            last = now;
            if (platform->minimized()) {  // nothing is drawn or simulated while minimised
                platform->Present();
                continue;
            }
            const double frame = script || options.autoplay ? seconds : elapsed;
            rt->AdvanceClock(frame);
            world.Tick(frame);
            platform->Present();
            firstFrame.FrameDone();
            recording->FrameDone();
            frameTimes.FrameDone();
            return !StoppedByGame(gameStatus);
        }
    };
    auto windowKeys = [&](engine::Key key) {
        if (key == engine::Key::F11) platform->SetFullscreen(!platform->fullscreen());
    };
    // A recorded screen shape: the window keeps its width and takes the shape.
    auto windowShape = [&](glm::vec2 size) {
        platform->ResizeWindow(options.windowWidth,
                               static_cast<int>(std::lround(options.windowWidth * size.y / size.x)));
    };
    status = Play(*rt, *recording, script, runFrame, windowKeys, windowShape);
    if (gameStatus) status = gameStatus;
    SaveFinalScreenshot(options, platform->renderer(), status);
    recording.reset();
    rt.reset();  // the world goes before the window it draws into
    return status;
}

#else

bool DesktopAvailable() {
    return false;
}

int RunDesktop(const Options&, const Script*) {
    std::fprintf(stderr, "ringfire: this build has no desktop front end; run with --headless\n");
    return 2;
}

#endif

}  // namespace app
