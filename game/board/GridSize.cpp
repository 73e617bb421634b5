// Scales an object to one grid cell.
#include "game/board/GridSize.h"

#include "engine/core/GameObject.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/RectTransform.h"

// Scales the object evenly on all axes by cell width over its own width: a 200-wide object in a
// 150-wide cell gets 0.75. Without a grid or a positive width the scale stays untouched.
void GridSize::Start() {
    auto* rect = dynamic_cast<engine::RectTransform*>(transform);
    if (!layoutGroup || !rect || rect->rect().width <= 0) return;
    const float c = layoutGroup->cellSize.x / rect->rect().width;
    transform->SetLocalScale({c, c, c});
}
