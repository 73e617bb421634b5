// A lightning sub-bullet.
#include "game/battle/player/LightingBulletSon.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "game/battle/enemies/BattleEffects.h"
#include "game/core/MessageNames.h"
#include "game/core/TagNames.h"
#include "game/core/cmessage_center.h"
#include "game/data/KindTables.h"

// Reacts only to colliders tagged as enemies and lets everything else pass through.
void LightingBulletSon::OnTriggerEnter(engine::Collider* other) {
    if (!other || !other->gameObject->CompareTag(FrameWork::tag::enemy)) return;
    if (const GunKind* gun = battle::GunnerGun(); gun && gun->Chains()) {
        // The chain starts at the sub-bullet's own position, not at the enemy's centre.
        const glm::vec3 at = transform->position();
        FrameWork::s_message strike(FrameWork::msg::lighting);
        strike.m_pos = at;
        if (auto* bus = FrameWork::cmessage_center::instance()) bus->add_message(std::move(strike));
        engine::Log::Info("lightning chain starts at ({}, {}, {})", at.x, at.y, at.z);
    }
    // The sub-bullet goes inactive on any enemy it touches, whether or not the gun chains.
    gameObject->SetActive(false);
}
