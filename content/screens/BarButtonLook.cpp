// A bar button's selected look.
#include "content/screens/BarButtonLook.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace content {

void BarButtonLook::LateUpdate() {
    const bool selected = anim && anim->GetBool("move");
    if (engine::RectTransform* i = icon.get()) {
        // Raised clear of the caption under it.
        i->SetAnchoredPosition({0, selected ? 30.0f : 0.0f});
        i->SetLocalScale(glm::vec3(selected ? 1.05f : 1.0f));
    }
    if (engine::GameObject* c = caption.get(); c && c->activeSelf() != selected) c->SetActive(selected);
}

}  // namespace content
