/*
 * Sends each line to an in-memory ring, to stderr and, when one is open, to a file. Write does not
 * look at the enabled switch: Info and Warn test it first, while Error does not.
 */
#include "engine/core/Log.h"

#include <fmt/format.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <mutex>

namespace engine {

namespace {
bool g_enabled = false;
std::FILE* g_file = nullptr;

// The last lines written, kept for bug reports: a byte ring that only grows its count.
constexpr size_t kTailBytes = 64 * 1024;
char g_tail[kTailBytes];
std::atomic<size_t> g_tailWritten{0};
std::mutex g_tailMutex;

void KeepInTail(const char* level, const std::string& line) {
    std::lock_guard lock(g_tailMutex);
    const std::string text = fmt::format("[{}] {}\n", level, line);
    size_t at = g_tailWritten.load(std::memory_order_relaxed);
    for (char c : text) g_tail[at++ % kTailBytes] = c;
    // Stored after the bytes, so the lock-free reader never counts text not yet in the ring.
    g_tailWritten.store(at, std::memory_order_release);
}
}  // namespace

size_t Log::CopyRecent(char* out, size_t capacity) {
    const size_t written = g_tailWritten.load(std::memory_order_acquire);
    const size_t count = std::min({written, kTailBytes, capacity});
    // With 70000 bytes written and a capacity of 100, copying starts at 69900 % 65536 = 4364.
    for (size_t i = 0; i < count; ++i) out[i] = g_tail[(written - count + i) % kTailBytes];
    return count;
}

bool Log::SetFile(const std::string& path) {
    if (g_file) std::fclose(g_file);
    // If opening fails, g_file is null and the earlier file stays closed.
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
    KeepInTail(level, line);
    std::fprintf(stderr, "[%s] %s\n", level, line.c_str());
    if (g_file) {
        std::fprintf(g_file, "[%s] %s\n", level, line.c_str());
        std::fflush(g_file);
    }
}

}  // namespace engine
