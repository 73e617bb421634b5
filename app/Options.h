// The program's command line: what a player, a developer or a test passes to `ringfire`.
// Parsing never exits; the caller prints the usage and decides the exit status.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace app {

enum class AdsMode { Available, None, Instant };

// The few launch choices the game itself reads (the rest only concern the program).
struct GameLaunchSettings {
    AdsMode ads = AdsMode::Available;
    std::string telemetryUrl;      // empty: no collection server
    std::string languageOverride;  // "zh", "en" or empty for the device language
};

struct Options {
    bool headless = false;
    bool fullscreen = false;
    bool log = false;
    bool showHelp = false;
    bool showVersion = false;
    std::filesystem::path dataDir;  // empty until resolved
    std::filesystem::path assetsDir;
    std::filesystem::path
        logDir;  // where --log writes ringfire.log; the data folder when --data-dir is given
    std::filesystem::path scriptPath;
    std::filesystem::path screenshotPath;
    std::optional<unsigned long long> seed;
    std::optional<long long> frames;
    int windowWidth = 540;
    int windowHeight = 960;
    std::string startScene;  // developer option: start in this registered scene
    // The autoplay player: plays the game through the player's own input; 0 battles means
    // until the run is stopped. Its report gets one JSON line per battle (stdout when empty).
    bool autoplay = false;
    long long autoplayBattles = 0;
    std::filesystem::path reportPath;
    // --record: the run written as a script (with --autoplay, one script per battle beside it).
    std::filesystem::path recordPath;
    // Set when the script replays a recorded calendar: the run then keeps a clock of its own,
    // moved by the frames, even in the window.
    bool scriptSetsClock = false;
    // Set from a script's `device` lines: the run plays on this device instead of the machine.
    std::vector<std::pair<std::string, std::string>> deviceFacts;
    GameLaunchSettings game;
};

struct ParseResult {
    Options options;
    std::string error;  // empty when the command line was understood
    bool ok() const { return error.empty(); }
};

// Parses argv (argv[0] is skipped). Values are checked, paths are not resolved.
ParseResult ParseOptions(const std::vector<std::string>& args);
std::string UsageText();

// Fills the folders the command line left open: the data folder ($XDG_DATA_HOME/ringfire,
// else ~/.local/share/ringfire, created if missing) and the assets folder (the build tree's
// assets when compiled in, else <exe dir>/../share/ringfire/assets). Returns false with a
// reason when there is no data folder to name. A data folder that cannot be created (a
// read-only home) is no reason to stop: the game then plays on a store kept in memory.
bool ResolveFolders(Options& options, const std::filesystem::path& executable, std::string* error);

}  // namespace app
