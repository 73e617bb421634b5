// Enemy lookups: skilled rows by id and the summon row.
#include "game/data/Enemys.h"

#include "game/data/TableRanges.h"

// Both lookups return pointers into enemyArray itself, so a result stays valid only while that
// vector is not changed.
const Enemy* Enemys::SkilledEnemy(int id) const {
    for (const auto& row : enemyArray) {
        // A row with skillId 0 is passed over even when its id matches, so a later row can still
        // answer.
        if (row.skillId != 0 && row.id == id) return &row;
    }
    return nullptr;
}

const Enemy* Enemys::SummonParameters() const {
    // With summonRow at 6, the table needs at least seven rows.
    if (enemyArray.size() <= static_cast<std::size_t>(summonRow)) return nullptr;
    return &enemyArray[summonRow];
}

std::string Enemys::CheckRanges(const Enemys& table) {
    game::TableRanges ranges("enemyArray");
    for (size_t i = 0; i < table.enemyArray.size(); ++i) {
        const Enemy& e = table.enemyArray[i];
        ranges.Check(i, "moveSpeed", e.moveSpeed, 0, 1000);
        ranges.Check(i, "skillId", e.skillId, 0, 3);
    }
    return ranges.error();
}
