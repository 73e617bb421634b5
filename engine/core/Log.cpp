#include "engine/core/Log.h"

#include <cstdio>

namespace engine {

namespace {
bool g_enabled = false;
}

void Log::SetEnabled(bool enabled) { g_enabled = enabled; }
bool Log::Enabled() { return g_enabled; }

void Log::Write(const char* level, const std::string& line) {
    std::fprintf(stderr, "[%s] %s\n", level, line.c_str());
}

}  // namespace engine
