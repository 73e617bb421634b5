// The game-over panel's outcome look.
#include "content/battle/OutcomeLook.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"

namespace content::battle {

void OutcomeLook::LateUpdate() {
    // No animator counts as 0, no outcome yet: both titles stay hidden and the backdrop takes the
    // same dark colour as for a loss.
    const int outcome = anim ? anim->GetInteger("win") : 0;
    if (engine::Image* bg = roundBg.get())
        bg->color = outcome == 2 ? glm::vec4(1, 0.92f, 0.55f, 0.9f) : glm::vec4(0.32f, 0.36f, 0.48f, 0.85f);
    // Runs each frame, so SetActive is called only when the title's state has to change.
    if (engine::GameObject* w = winTitle.get(); w && w->activeSelf() != (outcome == 2))
        w->SetActive(outcome == 2);
    if (engine::GameObject* l = lostTitle.get(); l && l->activeSelf() != (outcome == 1))
        l->SetActive(outcome == 1);
}

}  // namespace content::battle
