// The demo's circling object.
#include "content/demo/DemoMover.h"

#include <cmath>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace content::demo {

// Derives the position from the global clock alone, so no error builds up; with the defaults, time
// 1 gives a quarter turn, (0, 0.5, 2).
void DemoMover::Update() {
    const double angle = engine::Time::time() * 2.0 * M_PI / period;
    transform->SetPosition(
        {radius * static_cast<float>(std::cos(angle)), 0.5f, radius * static_cast<float>(std::sin(angle))});
}

}  // namespace content::demo
