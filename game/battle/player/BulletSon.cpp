// A sub-bullet that disappears on its first enemy.
#include "game/battle/player/BulletSon.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "game/core/TagNames.h"

void BulletSon::OnTriggerEnter(engine::Collider* other) {
    if (!other || !other->gameObject->CompareTag(FrameWork::tag::enemy)) return;
    gameObject->SetActive(false);
}
