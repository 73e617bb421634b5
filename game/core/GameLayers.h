// The layers of the battle, named in one place. Prefabs name them ("layer": "enemy") and the
// game reads them through these constants. The collision matrix keeps pairs that never
// interact out of the physics contacts: bullets pass through bullets and the gunner, enemies
// through enemies, and a partner's sight volume sees enemies only.
#pragma once

namespace engine {
class World;
}

namespace GameLayer {
constexpr int kBullet = 8;        // sub-bullets, flames, the grenade's blast volume
constexpr int kEnemy = 9;         // enemies', specials' and bosses' volumes
constexpr int kPlayer = 10;       // the gunner's contact volume
constexpr int kFriendSight = 11;  // partners' sight spheres
constexpr const char* kBulletName = "bullet";
constexpr const char* kEnemyName = "enemy";
constexpr const char* kPlayerName = "player";
constexpr const char* kFriendSightName = "friendSight";
}  // namespace GameLayer

// Names the layers and sets which of them ignore each other in the world's physics.
void ApplyGameLayers(engine::World& world);
