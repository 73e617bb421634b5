// Entry point of the game program: reads the command line and the script, then runs the
// headless or the desktop loop.
#include <cstdio>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "app/Loops.h"
#include "app/Options.h"
#include "app/Script.h"

namespace {

// Exit status for a rejected command line and also for a script that can't be read or parsed; a
// folder failure exits with 1 instead.
constexpr int kUsageError = 2;

// The /proc link names the running binary however it was started. Where it can't be read, argv0 is
// resolved against the current directory, without a PATH search.
std::filesystem::path ExecutablePath(const char* argv0) {
    std::error_code ec;
    auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::filesystem::absolute(argv0) : self;
}

// Reads and checks the whole script before anything runs; nullopt after printing why.
std::optional<app::Script> LoadScript(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        std::fprintf(stderr, "ringfire: cannot read the script %s\n", path.c_str());
        return std::nullopt;
    }
    std::stringstream text;
    text << file.rdbuf();
    auto parsed = app::ParseScript(text.str());
    // get_if gives null when the variant holds a Script, so the std::get below can't throw.
    if (auto* error = std::get_if<app::ScriptError>(&parsed)) {
        std::fprintf(stderr, "script error at line %d: %s\n", error->line, error->reason.c_str());
        return std::nullopt;
    }
    return std::get<app::Script>(std::move(parsed));
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv, argv + argc);
    app::ParseResult parsed = app::ParseOptions(args);
    if (!parsed.ok()) {
        std::fprintf(stderr, "ringfire: %s\n%s", parsed.error.c_str(), app::UsageText().c_str());
        return kUsageError;
    }
    app::Options options = parsed.options;
    if (options.showHelp) {
        std::fputs(app::UsageText().c_str(), stdout);
        return 0;
    }
    if (options.showVersion) {
        std::printf("ringfire %s\n", RINGFIRE_VERSION);
        return 0;
    }
    // Decided before the script is opened, so on this path a malformed script is never reported.
    if (!options.headless && !app::DesktopAvailable()) return app::RunDesktop(options, nullptr);

    std::optional<app::Script> script;
    if (!options.scriptPath.empty()) {
        script = LoadScript(options.scriptPath);
        if (!script) return kUsageError;
        // A recorded script's launch options go first, so the command line still decides.
        if (!script->launchArgs.empty()) {
            // With `--script run.rfs --seed 9` and a script that says `launch --seed 7`, the list
            // becomes program name, `--seed 7`, `--script run.rfs`, `--seed 9`. The program name
            // must stay first, as in the first parse.
            std::vector<std::string> merged{args[0]};
            merged.insert(merged.end(), script->launchArgs.begin(), script->launchArgs.end());
            merged.insert(merged.end(), args.begin() + 1, args.end());
            parsed = app::ParseOptions(merged);
            if (!parsed.ok()) {
                std::fprintf(stderr, "ringfire: %s\n", parsed.error.c_str());
                return kUsageError;
            }
            options = parsed.options;
        }
        // These two come from the script, not from the arguments, so they must be set after the
        // second parse has replaced options.
        options.scriptSetsClock = script->setsClock;
        options.deviceFacts = script->deviceFacts;
    }
    std::string error;
    if (!app::ResolveFolders(options, ExecutablePath(argv[0]), &error)) {
        std::fprintf(stderr, "ringfire: %s\n", error.c_str());
        return 1;
    }
    // Points into the local optional, which outlives either loop call; null means no script was
    // given.
    const app::Script* scriptPtr = script ? &*script : nullptr;
    return options.headless ? app::RunHeadless(options, scriptPtr) : app::RunDesktop(options, scriptPtr);
}
