// The recording side of a run.
#include "app/RunRecording.h"

#include <cstdio>
#include <fstream>

#include "app/Boot.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/services/DeviceInfo.h"
#include "game/services/BugReport.h"

namespace app {

namespace {

constexpr const char* kHomeScene = "beingUI";

const char* AdsWord(AdsMode mode) {
    switch (mode) {
        case AdsMode::Available:
            return "available";
        case AdsMode::None:
            return "none";
        case AdsMode::Instant:
            return "instant";
    }
    // Reached only by a value outside the enumeration, since each named mode returns above.
    return "available";
}

// The launch options that decide what a replay plays: the seed, the advertising stand-in,
// the language a first start picks, the window and a start scene chosen by hand.
std::vector<std::string> LaunchArgs(Runtime& rt) {
    const Options& o = rt.options();
    // The language is always written out, even when none was chosen, so a replay does not depend
    // on the language of its own device. Any device language other than "zh", or no device at all,
    // is recorded as "en".
    std::string language = o.game.languageOverride;
    if (language.empty()) {
        engine::IDeviceInfo* device = rt.world().services().device;
        language = device && device->SystemLanguage() == "zh" ? "zh" : "en";
    }
    std::vector<std::string> args{"--seed",   std::to_string(rt.seed()),
                                  "--ads",    AdsWord(o.game.ads),
                                  "--lang",   language,
                                  "--window", fmt::format("{}x{}", o.windowWidth, o.windowHeight)};
    if (!o.startScene.empty()) args.insert(args.end(), {"--scene", o.startScene});
    return args;
}

// What the game may read of the device, so a replay elsewhere plays on the same one.
std::vector<std::pair<std::string, std::string>> DeviceFacts(engine::IDeviceInfo* device) {
    if (!device) return {};
    // These names must be ones IsDeviceFact accepts, or the parser refuses the recording's device
    // lines.
    return {{"id", device->UniqueId()},
            {"country", device->CountryCode()},
            {"brand", device->Brand()},
            {"model", device->Model()},
            {"ram", device->RamInfo()},
            {"rom", device->RomInfo()},
            {"os", device->OsVersion()},
            {"system", device->SystemName()},
            {"appstore", device->HasAppStore() ? "true" : "false"}};
}

}  // namespace

std::unique_ptr<RunRecording> RunRecording::Start(Runtime& rt, engine::IRenderer* renderer,
                                                  std::string* error) {
    std::unique_ptr<RunRecording> recording(new RunRecording(rt));
    SessionRecorder& recorder = rt.world().GetSystem<SessionRecorder>();
    RecorderSetup setup;
    setup.version = RINGFIRE_VERSION;
    setup.launchArgs = LaunchArgs(rt);
    setup.deviceFacts = DeviceFacts(rt.world().services().device);
    setup.homeScene = kHomeScene;
    // The recorder is set up before the stream opens, because opening starts a thread that reads
    // from it.
    recorder.Start(std::move(setup));
    recording->recorder_ = &recorder;
    const Options& o = rt.options();
    if (!o.recordPath.empty()) {
        recording->stream_ = RecordingStream::Open(recorder, o.recordPath, error);
        // Dropping the half-built object here runs its destructor, which copes with a missing
        // stream.
        if (!recording->stream_) return nullptr;
    }
    recording->reports_ = std::make_unique<BugReports>(recorder, o.dataDir, renderer);
    recording->reports_->InstallCrashCapture();
    BugReports* reports = recording->reports_.get();
    // The player reads the report's name in the data folder; the full path goes to stderr.
    BugReport::writer = [reports] {
        const std::filesystem::path script = reports->Capture();
        if (script.empty()) return std::string();
        // Gives the last folder and the file name without its extension: a script at
        // data/reports/a.rfs is shown as "reports/a".
        return (script.parent_path().filename() / script.stem()).string();
    };
    return recording;
}

RunRecording::~RunRecording() {
    // The writer holds a bare pointer to reports_, so it is cleared before that member is
    // destroyed.
    BugReport::writer = nullptr;
    Finish();
}

void RunRecording::FrameDone() {
    if (rt_.world().GetSystem<engine::InputSystem>().GetKeyDown(engine::Key::F12)) BugReport::Request();
}

bool RunRecording::Finish() {
    // A run without --record has nothing to close and counts as a success. The stream is dropped
    // after closing, so a failure is returned only by the call that closed it; later calls return
    // true.
    if (!stream_) return true;
    const bool ok = stream_->Finish();
    stream_.reset();
    return ok;
}

std::string RunRecording::WriteBattleScript(long long battle) {
    // The battle file lies beside the --record file and takes its name without the last extension:
    // runs/a.rfs and battle 3 give runs/a-battle-3.rfs. An older file of that name is overwritten.
    const std::filesystem::path& record = rt_.options().recordPath;
    std::filesystem::path file =
        record.parent_path() / fmt::format("{}-battle-{}.rfs", record.stem().string(), battle);
    fmt::memory_buffer text;
    recorder_->AppendLastOuting(text);
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    if (!out) {
        std::fprintf(stderr, "ringfire: cannot write the battle script %s\n", file.c_str());
        return {};
    }
    return file.string();
}

}  // namespace app
