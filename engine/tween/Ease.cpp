// Easing curves.
#include "engine/tween/Ease.h"

#include <algorithm>

namespace engine {

float EaseValue(Ease ease, float t) {
    // Progress outside 0..1 is pinned to the ends, so 1.3 gives the same result as 1.
    t = std::clamp(t, 0.0f, 1.0f);
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::InQuad:
            return t * t;
        case Ease::OutQuad:
            return 1 - (1 - t) * (1 - t);
        case Ease::InOutQuad:
            // Two half-parabolas that meet at 0.5: t = 0.25 gives 0.125 and t = 0.75 gives 0.875.
            return t < 0.5f ? 2 * t * t : 1 - 2 * (1 - t) * (1 - t);
        case Ease::InCubic:
            return t * t * t;
        case Ease::OutCubic: {
            float u = 1 - t;
            return 1 - u * u * u;
        }
        case Ease::InOutCubic: {
            if (t < 0.5f) return 4 * t * t * t;
            float u = 1 - t;
            return 1 - 4 * u * u * u;
        }
        case Ease::OutBack: {
            // The usual overshoot of about 10 %.
            constexpr float c1 = 1.70158f, c3 = c1 + 1;
            // u runs from -1 to 0, so at t = 1 both terms vanish and the result is exactly 1.
            float u = t - 1;
            return 1 + c3 * u * u * u + c1 * u * u;
        }
    }
    return t;
}

}  // namespace engine
