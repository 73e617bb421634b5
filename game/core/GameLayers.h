// The layers of the battle, named in one place. Prefabs name them ("layer": "enemy"); the
// collision matrix set here keeps pairs that never interact out of the physics contacts:
// bullets pass through bullets, enemies through enemies, and a partner's sight volume sees
// enemies only.
#pragma once

namespace GameLayer {
constexpr int kBullet = 8;
constexpr int kEnemy = 9;
constexpr int kPlayer = 10;
constexpr int kFriendSight = 11;
constexpr const char* kBulletName = "bullet";
constexpr const char* kEnemyName = "enemy";
constexpr const char* kPlayerName = "player";
constexpr const char* kFriendSightName = "friendSight";
}  // namespace GameLayer

// Names the layers (and sets which of them ignore each other); idempotent.
void NameGameLayers();
