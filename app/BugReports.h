// Bug reports: the last two minutes of play as a replayable script, a screenshot and the log,
// written into the data folder's reports/ when the player asks (F12, or the settings panel's
// button) and when the game crashes (a fatal signal or std::terminate), before it exits.
//
// A report is three files sharing one name: report-YYYYMMDD-HHMMSS.rfs, .png and .log. A
// crash report has no screenshot (nothing may draw once the game has faulted). The crash path
// formats into a buffer reserved in advance and writes with plain system calls.
#pragma once

#include <fmt/format.h>

#include <filesystem>
#include <string>

namespace engine {
class IRenderer;
}

namespace app {

class SessionRecorder;

class BugReports {
  public:
    static constexpr double kSeconds = 120;

    // reports/ is created now, so a crash only has to open files.
    BugReports(const SessionRecorder& recorder, const std::filesystem::path& dataDir,
               engine::IRenderer* renderer);
    ~BugReports();
    BugReports(const BugReports&) = delete;
    BugReports& operator=(const BugReports&) = delete;

    // Writes a report now; returns the script's path, or empty after printing why not.
    std::string Capture();
    // Fatal signals and std::terminate write a report first, then end the game as they would.
    void InstallCrashCapture();

  private:
    std::string WriteFiles(const char* why, bool screenshot);
    static void OnFatalSignal(int signal);
    static void OnTerminate();

    const SessionRecorder& recorder_;
    std::filesystem::path folder_;
    engine::IRenderer* renderer_;
    fmt::memory_buffer crashText_;  // reserved for the crash path
};

}  // namespace app
