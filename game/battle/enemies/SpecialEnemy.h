// A special group or special enemy: a template whose members are ordinary enemies. The group
// itself only hands its members their hit points when the spawner releases it, and can take
// the knock-back off its first member; from then on each member walks, fights and dies as an
// ordinary enemy and goes back to the pool under its own name.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "game/battle/enemies/SpecialHooks.h"

class EnemyMove;

class SpecialEnemy : public engine::Component, public SpecialEnemyGive {
  public:
    std::vector<engine::Ref<EnemyMove>> enemyMoves;

    void EnemyGive(int hp) override;
    void StopBeColl() override;
    std::string TypeName() const override { return "SpecialEnemy"; }
};
