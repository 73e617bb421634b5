// Easing curves: map linear progress 0..1 to eased progress (0 at 0, 1 at 1; OutBack
// overshoots in between).
#pragma once

namespace engine {

enum class Ease { Linear, InQuad, OutQuad, InOutQuad, InCubic, OutCubic, InOutCubic, OutBack };

float EaseValue(Ease ease, float t);

}  // namespace engine
