// Enemy lookups: skilled rows by id and the summon row.
#include "game/data/Enemys.h"

const Enemy* Enemys::SkilledEnemy(int id) const {
    for (const auto& row : enemyArray) {
        if (row.skillId != 0 && row.id == id) return &row;
    }
    return nullptr;
}

const Enemy* Enemys::SummonParameters() const {
    if (enemyArray.size() <= static_cast<std::size_t>(summonRow)) return nullptr;
    return &enemyArray[summonRow];
}
