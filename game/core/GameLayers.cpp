/*
 * Names the four battle layers, then switches off contacts in the given world's physics for the
 * pairs that have no use for them.
 */
#include "game/core/GameLayers.h"

#include "engine/core/World.h"
#include "engine/physics/Layers.h"
#include "engine/physics/PhysicsWorld.h"

void ApplyGameLayers(engine::World& world) {
    using namespace GameLayer;
    engine::Layers::SetName(kBullet, kBulletName);
    engine::Layers::SetName(kEnemy, kEnemyName);
    engine::Layers::SetName(kPlayer, kPlayerName);
    engine::Layers::SetName(kFriendSight, kFriendSightName);
    auto& physics = world.GetSystem<engine::PhysicsWorld>();
    // Enemies are paired only with themselves here, which leaves their contacts with bullets, the
    // gunner and sight spheres untouched.
    physics.IgnoreLayerCollision(kBullet, kBullet);
    physics.IgnoreLayerCollision(kBullet, kPlayer);
    physics.IgnoreLayerCollision(kEnemy, kEnemy);
    physics.IgnoreLayerCollision(kFriendSight, kFriendSight);
    physics.IgnoreLayerCollision(kFriendSight, kBullet);
    physics.IgnoreLayerCollision(kFriendSight, kPlayer);
}
