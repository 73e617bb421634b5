// Partner lookups shared by the partner screen, the battle partners and the header.
#include "game/data/Partners.h"

#include "game/data/TableRanges.h"

// Looks up a partner's row by a linear scan of the table, derives the partner count from the
// number of rows, and checks each row's numbers against fixed ranges. The lookup returns a
// reference into partnerArray, which stays valid only while that vector is neither changed nor
// destroyed.
const Partner& Partners::PartnerReturn(int id, int level) const {
    // Static, so the reference returned for an empty table outlives the call.
    static const Partner emptyTable{};
    if (partnerArray.empty()) return emptyTable;
    const Partner* found = &partnerArray.front();
    for (const auto& row : partnerArray) {
        if (row.id == id && row.level == level) found = &row;  // keep scanning: the last match wins
    }
    // A miss looks like a hit; only the returned row's id and level tell them apart.
    return *found;
}

int Partners::PartnerCount() const {
    // Integer division: 250 rows give 2.
    return static_cast<int>(partnerArray.size()) / levelsPerPartner;
}

std::string Partners::CheckRanges(const Partners& table) {
    game::TableRanges ranges("partnerArray");
    for (size_t i = 0; i < table.partnerArray.size(); ++i) {
        const Partner& p = table.partnerArray[i];
        ranges.Check(i, "id", p.id, 0, 1000);
        ranges.Check(i, "level", p.level, 0, levelsPerPartner - 1);
        ranges.Check(i, "starNum", p.starNum, 0, 5);
        ranges.Check(i, "attack", p.attack, 0, game::kMaxTableAmount);
        ranges.Check(i, "bulletNum", p.bulletNum, 0, 1000);
        ranges.Check(i, "coolDown", p.coolDown, 0, game::kMaxTableMilliseconds);
        ranges.Check(i, "attackType", game::AttackNumber(p.attackType), 0, 5);
        ranges.Check(i, "range", p.range, 0, 100000);
        ranges.Check(i, "currencyType", p.currencyType, 0, 3);
        ranges.Check(i, "upgradeCost", p.upgradeCost, 0, game::kMaxTableAmount);
    }
    return ranges.error();
}
