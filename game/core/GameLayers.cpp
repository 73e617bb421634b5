#include "game/core/GameLayers.h"

#include "engine/physics/Layers.h"

void NameGameLayers() {
    engine::Layers::SetName(GameLayer::kBullet, GameLayer::kBulletName);
    engine::Layers::SetName(GameLayer::kEnemy, GameLayer::kEnemyName);
    engine::Layers::SetName(GameLayer::kPlayer, GameLayer::kPlayerName);
    engine::Layers::SetName(GameLayer::kFriendSight, GameLayer::kFriendSightName);
}
