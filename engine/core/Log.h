// One switchable log for the engine and the game. Off by default (the game switches it off
// at start-up anyway); --log turns it on. Errors are always written to stderr.
#pragma once

#include <fmt/format.h>

#include <string>

namespace engine {

struct Log {
    static void SetEnabled(bool enabled);
    // Also appends every line to this file (empty path: stderr only). False if it cannot be opened.
    static bool SetFile(const std::string& path);
    static bool Enabled();
    static void Write(const char* level, const std::string& line);
    // The newest lines written, oldest first, up to `capacity` bytes (a bug report carries
    // them). Takes no lock and allocates nothing, so a crash handler may call it.
    static size_t CopyRecent(char* out, size_t capacity);

    template <class... A>
    static void Info(fmt::format_string<A...> f, A&&... a) {
        if (Enabled()) Write("info", fmt::format(f, std::forward<A>(a)...));
    }
    template <class... A>
    static void Warn(fmt::format_string<A...> f, A&&... a) {
        if (Enabled()) Write("warn", fmt::format(f, std::forward<A>(a)...));
    }
    template <class... A>
    static void Error(fmt::format_string<A...> f, A&&... a) {
        Write("error", fmt::format(f, std::forward<A>(a)...));
    }
};

}  // namespace engine
