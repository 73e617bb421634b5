// Bug reports on request and on a crash.
#include "app/BugReports.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <exception>

#include "app/SessionRecorder.h"
#include "engine/core/Log.h"
#include "engine/services/Renderer.h"

namespace app {

namespace {

// Player requests and crashes both end in WriteFiles, which picks an unused name and writes the
// script first, then the log and, on request, the picture. Signal and terminate handlers are plain
// functions without an object, so InstallCrashCapture leaves its instance in g_reports for them to
// find. The g_crashing flag is shared by both handlers: whichever sets it first writes the crash's
// one report. Afterwards the handlers put the default action back and let the process die by it.
BugReports* g_reports = nullptr;
std::atomic<bool> g_crashing{false};
std::terminate_handler g_previousTerminate = nullptr;
constexpr int kFatalSignals[] = {SIGSEGV, SIGABRT, SIGFPE, SIGILL, SIGBUS};
// 8 << 20 is 8 MiB, reserved up front so that formatting the script during a crash need not ask a
// possibly damaged heap for this buffer.
constexpr size_t kCrashReserve = size_t{8} << 20;
constexpr size_t kLogBytes = 64 * 1024;
char g_logCopy[kLogBytes];
char g_altStack[64 * 1024];  // a stack overflow still gets its report

// One write may take just part of the data, so the loop goes on from where it stopped. An
// interrupted call is retried; any other error, or a write of nothing, gives up.
bool WriteAll(int fd, const char* data, size_t size) {
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        data += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

bool WriteFile(const std::string& path, const char* data, size_t size) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    const bool ok = WriteAll(fd, data, size);
    // The close comes first in the condition, so the descriptor is released even after a failed
    // write, and an error reported at closing also counts as failure.
    return ::close(fd) == 0 && ok;
}

void Say(const char* text) {
    WriteAll(STDERR_FILENO, text, std::strlen(text));
}

}  // namespace

BugReports::BugReports(const SessionRecorder& recorder, const std::filesystem::path& dataDir,
                       engine::IRenderer* renderer)
    : recorder_(recorder), folder_(dataDir / "reports"), renderer_(renderer) {
    std::error_code ec;
    std::filesystem::create_directories(folder_, ec);
    if (ec) engine::Log::Warn("cannot create the reports folder {}: {}", folder_.string(), ec.message());
}

BugReports::~BugReports() {
    // An instance that never installed the handlers, or was replaced by a later one, must leave
    // them alone.
    if (g_reports != this) return;
    g_reports = nullptr;
    for (int signal : kFatalSignals) std::signal(signal, SIG_DFL);
    std::set_terminate(g_previousTerminate);
}

// The three files, named after the moment (with a count when two reports share a second).
std::string BugReports::WriteFiles(const char* why, bool screenshot) {
    char stamp[32];
    const std::time_t now = std::time(nullptr);
    std::tm parts{};
    gmtime_r(&now, &parts);
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &parts);
    std::string base = (folder_ / (std::string("report-") + stamp)).string();
    // The script's name alone decides whether a name is taken: the second report in a second ends
    // in -2, the third in -3.
    for (int n = 2; ::access((base + ".rfs").c_str(), F_OK) == 0; ++n)
        base = (folder_ / fmt::format("report-{}-{}", stamp, n)).string();

    // Clearing keeps the capacity, so the reserve made at installation is still there.
    crashText_.clear();
    fmt::format_to(std::back_inserter(crashText_), "# bug report: {}\n", why);
    recorder_.AppendRecent(crashText_, kSeconds);
    const std::string script = base + ".rfs";
    // Without the script there is no report, so this failure returns empty. A log or picture that
    // fails does not change the result.
    if (!WriteFile(script, crashText_.data(), crashText_.size())) return {};
    const size_t logSize = engine::Log::CopyRecent(g_logCopy, sizeof g_logCopy);
    WriteFile(base + ".log", g_logCopy, logSize);
    if (screenshot && renderer_) renderer_->SaveScreenshot(base + ".png");
    return script;
}

std::string BugReports::Capture() {
    std::string script = WriteFiles("asked for by the player", true);
    if (script.empty())
        std::fprintf(stderr, "ringfire: could not write a bug report into %s\n", folder_.c_str());
    else
        std::fprintf(stderr, "ringfire: bug report written to %s\n", script.c_str());
    return script;
}

void BugReports::InstallCrashCapture() {
    crashText_.reserve(kCrashReserve);
    g_reports = this;
    stack_t stack{};
    stack.ss_sp = g_altStack;
    stack.ss_size = sizeof g_altStack;
    // The alternate stack belongs to the calling thread; SA_ONSTACK below makes the handler use
    // it.
    sigaltstack(&stack, nullptr);
    struct sigaction action {};
    action.sa_handler = &BugReports::OnFatalSignal;
    action.sa_flags = SA_ONSTACK | SA_RESETHAND;
    sigemptyset(&action.sa_mask);
    for (int signal : kFatalSignals) sigaction(signal, &action, nullptr);
    g_previousTerminate = std::set_terminate(&BugReports::OnTerminate);
}

void BugReports::OnFatalSignal(int signal) {
    // One report per crash: a fault inside the report itself ends the game plainly.
    if (g_reports && !g_crashing.exchange(true)) {
        const std::string script = g_reports->WriteFiles(strsignal(signal), false);
        Say(script.empty() ? "ringfire: crashed; no report could be written\n"
                           : "ringfire: crashed; report: ");
        if (!script.empty()) {
            Say(script.c_str());
            Say("\n");
        }
    }
    // The signal is blocked while its handler runs, so the raised one waits until the return and
    // then ends the process with the original signal's status.
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

void BugReports::OnTerminate() {
    if (g_reports && !g_crashing.exchange(true)) {
        const std::string script = g_reports->WriteFiles("std::terminate", false);
        if (!script.empty()) {
            Say("ringfire: stopped by an uncaught error; report: ");
            Say(script.c_str());
            Say("\n");
        }
    }
    // Restored first so that abort() ends the process directly instead of entering OnFatalSignal.
    std::signal(SIGABRT, SIG_DFL);
    std::abort();
}

}  // namespace app
