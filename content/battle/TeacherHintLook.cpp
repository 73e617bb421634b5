// The tutorial hint arrow's direction and bob.
#include "content/battle/TeacherHintLook.h"

#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/core/Time.h"
#include "engine/ui/RectTransform.h"

namespace content::battle {

// Every late frame reads the animator's "move" and sets the arrow 276 to 324 units out from its
// anchor, turned to match; any value but 2 or 3 keeps the upward default, and a missing reference
// skips the frame.
void TeacherHintLook::LateUpdate() {
    engine::RectTransform* a = arrow.get();
    if (!anim || !a) return;
    const int side = anim->GetInteger("move");
    glm::vec2 direction{0, 1};
    float angle = 90;
    if (side == 2) {
        direction = {-1, 0};
        angle = 180;
    } else if (side == 3) {
        direction = {0, -1};
        angle = 270;
    }
    const float bob = 24.0f * std::sin(static_cast<float>(engine::Time::time()) * 6.0f);
    a->SetAnchoredPosition(direction * (kReach + bob));
    a->SetLocalEulerAngles({0, 0, angle});
}

}  // namespace content::battle
