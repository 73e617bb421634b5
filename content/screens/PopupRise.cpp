// The information popup's rise and fade.
#include "content/screens/PopupRise.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/battle/enemies/InforShow.h"

namespace content {

// Moves and fades the popup from one clock, elapsed, which restarts whenever the component is
// enabled, so a reused popup begins opaque at its starting height.
void PopupRise::OnEnable() {
    elapsed = 0;
    Apply();
}

void PopupRise::Update() {
    elapsed += static_cast<float>(engine::Time::deltaTime());
    Apply();
}

void PopupRise::Apply() {
    const float t = std::min(elapsed / InforShow::kShowSeconds, 1.0f);
    if (engine::RectTransform* b = body.get()) b->SetAnchoredPosition({0, 140.0f * t});
    // Opaque for the first 70%, then fading: t = 0.85 gives alpha 0.5 at height 119.
    if (auto* g = group.get()) g->alpha = t < 0.7f ? 1.0f : std::max(0.0f, 1.0f - (t - 0.7f) / 0.3f);
}

}  // namespace content
