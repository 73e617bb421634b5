// Pop-open of a panel.
#include "game/board/UIShowSmallToBig.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace {
constexpr float kCloseEnough = 0.1f;
constexpr float kRate = 10.0f;  // fraction of the gap closed per second, as a lerp factor
}  // namespace

void UIShowSmallToBig::OnEnable() {
    nowSize = transform->localScale();
    transform->SetLocalScale(glm::vec3(0.0f));
    growing_ = true;
    StartRoutine(Grow());
}

void UIShowSmallToBig::OnDisable() {
    // A panel closed while still growing would otherwise take its partial scale as the
    // target of its next opening and come back smaller every time.
    if (growing_) transform->SetLocalScale(nowSize);
    growing_ = false;
}

engine::Routine UIShowSmallToBig::Grow() {
    while (glm::distance(transform->localScale(), nowSize) > kCloseEnough) {
        co_await engine::NextFrame();
        const float t = std::min(1.0f, kRate * static_cast<float>(engine::Time::deltaTime()));
        transform->SetLocalScale(glm::mix(transform->localScale(), nowSize, t));
    }
    transform->SetLocalScale(nowSize);
    growing_ = false;
}
