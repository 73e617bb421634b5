// The end-of-battle stage's picture.
#include "content/battle/HeroViewLook.h"

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/ui/RawImage.h"

namespace content::battle {

// Looks the camera up by name at Start, because panel and stage are built separately. If the
// camera or view is missing, the texture is left untouched.
void HeroViewLook::Start() {
    engine::GameObject* camera = engine::GameObject::Find("gameOverCamera");
    auto* cam = camera ? camera->GetComponent<engine::Camera>() : nullptr;
    if (engine::RawImage* v = view.get(); v && cam) v->texture = cam->targetTexture;
}

}  // namespace content::battle
