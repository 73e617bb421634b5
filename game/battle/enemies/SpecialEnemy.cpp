// A special group or special enemy.
#include "game/battle/enemies/SpecialEnemy.h"

#include "game/battle/enemies/EnemyMove.h"

// Gives each live member the same full hit points, undivided, and passes the knock-back call to
// the first member alone.
void SpecialEnemy::EnemyGive(int hp) {
    for (auto& member : enemyMoves)
        if (EnemyMove* move = member.get()) move->HP = hp;
}

void SpecialEnemy::StopBeColl() {
    if (enemyMoves.empty()) return;
    if (EnemyMove* first = enemyMoves.front().get()) first->StopBecoll();
}
