/*
 * All draws advance one shared engine, so a replay needs the same seed and the same calls in the
 * same order.
 */
#include "engine/math/Random.h"

#include <cmath>

namespace engine {

std::mt19937_64& Random::Engine() {
    static std::mt19937_64 engine(20261223);
    return engine;
}

void Random::InitState(uint64_t seed) {
    Engine().seed(seed);
}

int Random::Range(int min, int max) {
    // An empty range returns without advancing the engine.
    if (max <= min) return min;
    std::uniform_int_distribution<int> d(min, max - 1);
    return d(Engine());
}

float Random::Range(float min, float max) {
    if (max < min) std::swap(min, max);
    // Drawing on a closed 24-bit grid keeps both ends reachable.
    uint64_t bits = Engine()() >> 40;  // 24 bits
    float t = static_cast<float>(bits) / static_cast<float>((1u << 24) - 1);
    return min + (max - min) * t;
}

float Random::value() {
    return Range(0.0f, 1.0f);
}

glm::vec2 Random::insideUnitCircle() {
    float angle = Range(0.0f, 6.2831853f);
    // The square root spreads points evenly by area: a draw of 0.25 gives radius 0.5, which
    // encloses a quarter of the disc.
    float radius = std::sqrt(value());
    return {radius * std::cos(angle), radius * std::sin(angle)};
}

}  // namespace engine
