// Command-line parsing for the game program.
#include "app/Options.h"

#include <charconv>
#include <cstdlib>
#include <system_error>

#include "engine/core/Log.h"

namespace app {

namespace {

// Succeeds only if the whole text is one decimal number. from_chars skips no spaces and takes no
// sign for an unsigned type, so " 5", "+5" and "-5" fail, as does a number too large for the type.
// The end check refuses "12ab", but by then out already holds 12, so callers parse into a local
// and copy it after success.
bool ParseUnsigned(const std::string& text, unsigned long long& out) {
    if (text.empty()) return false;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size();
}

// Splits at the first x or X: "540x960" gives 540 and 960, while "540x960x2" fails because "960x2"
// is not a whole number. Width and height are written only after every check has passed, so a
// refused size leaves the caller's values alone.
bool ParseWindowSize(const std::string& text, int& width, int& height) {
    auto x = text.find_first_of("xX");
    if (x == std::string::npos) return false;
    unsigned long long w = 0, h = 0;
    if (!ParseUnsigned(text.substr(0, x), w) || !ParseUnsigned(text.substr(x + 1), h)) return false;
    // Anything smaller cannot show a widget; anything larger is a typo.
    if (w < 64 || h < 64 || w > 16384 || h > 16384) return false;
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    return true;
}

// Walks the arguments; each option that takes a value pulls the next one.
class ArgReader {
  public:
    // Keeps a reference to the list, so the vector must outlive the reader.
    explicit ArgReader(const std::vector<std::string>& args) : args_(args) {}
    bool Done() const { return next_ >= args_.size(); }
    // Does no bounds check; call it only after Done() has returned false.
    const std::string& Take() { return args_[next_++]; }
    // Takes the next argument as it stands, even one that begins with dashes. Only running out of
    // arguments is an error here; judging the value is left to ApplyValueOption.
    bool TakeValue(const std::string& flag, std::string& value, std::string& error) {
        if (Done()) {
            error = flag + " needs a value";
            return false;
        }
        value = Take();
        return true;
    }

  private:
    const std::vector<std::string>& args_;
    // Starts at 1 to step over the program name in args[0]; an empty list counts as done at once.
    size_t next_ = 1;
};

// Returns the error text, or an empty string when the value was stored. A flag without a branch
// here also returns empty, so a name added to TakesValue needs a branch too, or its value is
// dropped without a word.
std::string ApplyValueOption(Options& o, const std::string& flag, const std::string& value) {
    if (flag == "--data-dir") {
        if (value.empty()) return "--data-dir needs a folder";
        o.dataDir = value;
    } else if (flag == "--assets") {
        if (value.empty()) return "--assets needs a folder";
        o.assetsDir = value;
    } else if (flag == "--script") {
        o.scriptPath = value;
    } else if (flag == "--screenshot") {
        o.screenshotPath = value;
    } else if (flag == "--scene") {
        o.startScene = value;
    } else if (flag == "--telemetry-url") {
        // rfind with position 0 can match only at the start, so this is a prefix test; it is
        // case-sensitive.
        if (value.rfind("http://", 0) != 0 && value.rfind("https://", 0) != 0)
            return "--telemetry-url must be an http:// or https:// address";
        o.game.telemetryUrl = value;
    } else if (flag == "--seed") {
        // Zero is a valid seed: the field is optional, so a given 0 stays distinct from no seed at
        // all.
        unsigned long long seed = 0;
        if (!ParseUnsigned(value, seed)) return "--seed needs a whole number, got '" + value + "'";
        o.seed = seed;
    } else if (flag == "--frames") {
        unsigned long long frames = 0;
        // Zero is refused because the loops compare the frame count with the limit before each
        // frame, and a limit of 0 would stop the run before its first one. The upper bound keeps
        // the cast to long long in range.
        if (!ParseUnsigned(value, frames) || frames == 0 || frames > (1ull << 40))
            return "--frames needs a positive whole number, got '" + value + "'";
        o.frames = static_cast<long long>(frames);
    } else if (flag == "--window") {
        if (!ParseWindowSize(value, o.windowWidth, o.windowHeight))
            return "--window needs WIDTHxHEIGHT (e.g. 540x960), got '" + value + "'";
    } else if (flag == "--ads") {
        if (value == "available")
            o.game.ads = AdsMode::Available;
        else if (value == "none")
            o.game.ads = AdsMode::None;
        else if (value == "instant")
            o.game.ads = AdsMode::Instant;
        else
            return "--ads takes available, none or instant, got '" + value + "'";
    } else if (flag == "--battles") {
        unsigned long long battles = 0;
        if (!ParseUnsigned(value, battles) || battles == 0 || battles > 1000000)
            return "--battles needs a positive whole number, got '" + value + "'";
        o.autoplayBattles = static_cast<long long>(battles);
    } else if (flag == "--report") {
        if (value.empty()) return "--report needs a file";
        o.reportPath = value;
    } else if (flag == "--record") {
        if (value.empty()) return "--record needs a file";
        o.recordPath = value;
    } else if (flag == "--lang") {
        if (value != "zh" && value != "en") return "--lang takes zh or en, got '" + value + "'";
        o.game.languageOverride = value;
    }
    return {};
}

// Tells ParseOptions whether a flag must be followed by a value or may carry one after '='. The
// comparison is std::string against text, so it matches characters, not pointers.
bool TakesValue(const std::string& flag) {
    static const char* const kValueFlags[] = {
        "--data-dir", "--assets", "--script", "--screenshot", "--scene",   "--telemetry-url", "--seed",
        "--frames",   "--window", "--ads",    "--lang",       "--battles", "--report",        "--record"};
    for (const char* f : kValueFlags)
        if (flag == f) return true;
    return false;
}

}  // namespace

// Stops at the first bad argument and returns with its error set. A repeated option overwrites the
// earlier value. Help and version are only noted here, so parsing goes on and a later bad option
// still yields an error.
ParseResult ParseOptions(const std::vector<std::string>& args) {
    ParseResult result;
    Options& o = result.options;
    ArgReader reader(args);
    while (!reader.Done()) {
        std::string flag = reader.Take();
        std::string value;
        // "--flag=value" reads like "--flag value".
        if (auto eq = flag.find('='); flag.rfind("--", 0) == 0 && eq != std::string::npos) {
            // Only the first '=' splits, so "--report=a=b.txt" gives the flag --report and the
            // value "a=b.txt".
            value = flag.substr(eq + 1);
            flag = flag.substr(0, eq);
            if (!TakesValue(flag)) {
                result.error = "option " + flag + " takes no value";
                return result;
            }
            result.error = ApplyValueOption(o, flag, value);
            if (!result.ok()) return result;
            // The argument is used up; falling through would make the chain below pull a second
            // value for the same flag.
            continue;
        }
        if (flag == "--headless")
            o.headless = true;
        else if (flag == "--fullscreen")
            o.fullscreen = true;
        else if (flag == "--log")
            o.log = true;
        else if (flag == "--autoplay")
            o.autoplay = true;
        else if (flag == "-h" || flag == "--help")
            o.showHelp = true;
        else if (flag == "--version")
            o.showVersion = true;
        else if (TakesValue(flag)) {
            // TakeValue has already written the message into result.error.
            if (!reader.TakeValue(flag, value, result.error)) return result;
            result.error = ApplyValueOption(o, flag, value);
            if (!result.ok()) return result;
        } else {
            result.error = "unknown option '" + flag + "'";
            return result;
        }
    }
    // Rules between options wait until the whole line is read, so their order on the command line
    // does not matter. Only the first broken rule is reported: with both --battles and --report
    // but no --autoplay, the message names --battles.
    if (!o.screenshotPath.empty() && !o.frames)
        result.error = "--screenshot needs --frames N (the frame to capture)";
    else if (o.autoplay && !o.scriptPath.empty())
        result.error = "--autoplay and --script both want to play: choose one";
    else if (!o.autoplay && (o.autoplayBattles || !o.reportPath.empty()))
        result.error = std::string(o.autoplayBattles ? "--battles" : "--report") + " needs --autoplay";
    return result;
}

// Written by hand and not derived from the parser, so a new option or a changed default has to be
// entered here as well.
std::string UsageText() {
    return "usage: ringfire [options]\n"
           "  --headless               run without window or sound at fixed 1/60 s frames\n"
           "  --data-dir DIR           keep saves and logs in DIR (default $XDG_DATA_HOME/ringfire)\n"
           "  --seed N                 seed the random source\n"
           "  --script FILE            replay an automation script\n"
           "  --telemetry-url URL      collection server base, ending in collect/log/\n"
           "  --assets DIR             read packaged assets from DIR\n"
           "  --ads available|none|instant  stand-in advertising provider\n"
           "  --lang zh|en             language instead of the device's\n"
           "  --window WxH             window size (default 540x960)\n"
           "  --fullscreen             start in full screen\n"
           "  --frames N               stop after N frames\n"
           "  --screenshot FILE        with --frames, save a PNG of the last frame\n"
           "  --scene NAME             start in a registered scene (for development)\n"
           "  --autoplay               let a simple player play the game through its own input\n"
           "  --battles N              with --autoplay, stop after N battles\n"
           "  --report FILE            with --autoplay, one JSON line per battle (default stdout)\n"
           "  --record FILE            write the run as a replayable script (with --autoplay,\n"
           "                           also one script per battle: FILE-battle-N.rfs)\n"
           "  --log                    write the log to stderr\n"
           "  -h, --help               show this help\n"
           "  --version                show the version\n";
}

namespace {

// With XDG_DATA_HOME set to the relative "data" and HOME to "/home/u", the result is
// "/home/u/.local/share/ringfire". An empty path means neither variable helped, which
// ResolveFolders turns into an error.
std::filesystem::path DefaultDataDir() {
    // The desktop convention only accepts an absolute XDG_DATA_HOME.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg == '/')
        return std::filesystem::path(xdg) / "ringfire";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::filesystem::path(home) / ".local" / "share" / "ringfire";
    return {};
}

// Follows the same order as DefaultDataDir, but an empty result is no error: ResolveFolders then
// leaves logDir empty.
std::filesystem::path DefaultLogDir() {
    if (const char* xdg = std::getenv("XDG_STATE_HOME"); xdg && *xdg == '/')
        return std::filesystem::path(xdg) / "ringfire";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::filesystem::path(home) / ".local" / "state" / "ringfire";
    return {};
}

std::filesystem::path DefaultAssetsDir(const std::filesystem::path& executable) {
#ifdef RINGFIRE_SOURCE_ASSETS
    // The error_code overload answers false instead of throwing when the folder cannot be
    // examined, so the search moves on to the installed location.
    if (std::error_code ec; std::filesystem::is_directory(RINGFIRE_SOURCE_ASSETS, ec))
        return RINGFIRE_SOURCE_ASSETS;
#endif
    // An executable at "/usr/bin/ringfire" gives "/usr/bin/../share/ringfire/assets", which the
    // caller normalizes to "/usr/share/ringfire/assets".
    return executable.parent_path() / ".." / "share" / "ringfire" / "assets";
}

}  // namespace

// Fills in only the folders that are still empty. Returns false just when no data folder can be
// named, and error may be null.
bool ResolveFolders(Options& options, const std::filesystem::path& executable, std::string* error) {
    if (options.assetsDir.empty()) options.assetsDir = DefaultAssetsDir(executable).lexically_normal();
    // --data-dir keeps everything of a run in one folder, logs included.
    if (options.logDir.empty()) options.logDir = options.dataDir.empty() ? DefaultLogDir() : options.dataDir;
    // Must come after the log folder is chosen: once the default is filled in, an empty dataDir no
    // longer shows that --data-dir was left out, and logs would land among the saves.
    if (options.dataDir.empty()) options.dataDir = DefaultDataDir();
    if (options.dataDir.empty()) {
        if (error) *error = "no data folder: set HOME or XDG_DATA_HOME, or pass --data-dir";
        return false;
    }
    std::error_code ec;
    std::filesystem::create_directories(options.dataDir, ec);
    // A folder that already exists sets no error. A failure is logged but the function still
    // returns true, so the run goes on without a usable data folder.
    if (ec || !std::filesystem::is_directory(options.dataDir))
        engine::Log::Error("cannot create the data folder {}: {}", options.dataDir.string(),
                           ec ? ec.message() : "not a folder");
    return true;
}

}  // namespace app
