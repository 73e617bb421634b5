// What the spawner hands to a special group or a boss it releases. The group and boss
// behaviours implement these; the spawner finds them on the released template's root, so a
// template without them is simply released without hit points.
#pragma once

class SpecialEnemyGive {
  public:
    virtual ~SpecialEnemyGive() = default;
    // Gives every member of the group these hit points.
    virtual void EnemyGive(int hp) = 0;
    // The group's first member is no longer pushed back by bullets.
    virtual void StopBeColl() = 0;
};

class BossInforGive {
  public:
    virtual ~BossInforGive() = default;
    virtual void EnemyInforGive(int bossId, int hp) = 0;
};
