// The game's one random source. Seeded once (tests and scripts pass a seed), so a run can be
// replayed exactly.
#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <random>

namespace engine {

struct Random {
    static void InitState(uint64_t seed);
    // Whole numbers from min up to but not including max (min when max <= min).
    static int Range(int min, int max);
    // Any value from min to max, both included.
    static float Range(float min, float max);
    static float value();  // 0..1 inclusive
    static glm::vec2 insideUnitCircle();
    static std::mt19937_64& Engine();
};

}  // namespace engine
