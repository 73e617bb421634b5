// The planted faults of a test build.
#include "game/core/TestFaults.h"

#ifdef RINGFIRE_TEST_FAULTS
#include <cstdlib>
#include <cstring>

#include "engine/core/Log.h"
#endif

namespace TestFaults {

#ifdef RINGFIRE_TEST_FAULTS

namespace {

const char* SiteName(Site site) {
    switch (site) {
        case Site::Merge:
            return "merge";
    }
    return "?";
}

// "SITE:N" from RINGFIRE_FAULT: the N-th pass through SITE faults; 0 when none is planted.
long PlantedCount(Site site) {
    const char* planted = std::getenv("RINGFIRE_FAULT");
    const char* name = SiteName(site);
    const size_t length = std::strlen(name);
    if (!planted || std::strncmp(planted, name, length) != 0 || planted[length] != ':') return 0;
    return std::strtol(planted + length + 1, nullptr, 10);
}

}  // namespace

void Reached(Site site) {
    static long passes = 0;
    static const long planted = PlantedCount(site);
    if (planted <= 0 || ++passes != planted) return;
    // Through the log, so the crash report's log shows what was planted.
    engine::Log::Error("planted fault: {} {}", SiteName(site), planted);
    std::abort();
}

#else

void Reached(Site) {}

#endif

}  // namespace TestFaults
