/*
 * Writes each line to stderr and, when one is open, to an appended file; the enabled switch is
 * tested by the callers, not in Write.
 */
#include "engine/core/Log.h"

#include <cstdio>

namespace engine {

namespace {
bool g_enabled = false;
std::FILE* g_file = nullptr;
}  // namespace

bool Log::SetFile(const std::string& path) {
    if (g_file) std::fclose(g_file);
    g_file = path.empty() ? nullptr : std::fopen(path.c_str(), "a");
    return path.empty() || g_file;
}

void Log::SetEnabled(bool enabled) {
    g_enabled = enabled;
}
bool Log::Enabled() {
    return g_enabled;
}

void Log::Write(const char* level, const std::string& line) {
    std::fprintf(stderr, "[%s] %s\n", level, line.c_str());
    if (g_file) {
        std::fprintf(g_file, "[%s] %s\n", level, line.c_str());
        // Flushed per line so that earlier lines survive a crash.
        std::fflush(g_file);
    }
}

}  // namespace engine
