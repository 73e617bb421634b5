// Partner lookups shared by the partner screen, the battle partners and the header.
#include "game/data/Partners.h"

const Partner& Partners::PartnerReturn(int id, int level) const {
    static const Partner emptyTable{};
    if (partnerArray.empty()) return emptyTable;
    const Partner* found = &partnerArray.front();
    for (const auto& row : partnerArray) {
        if (row.id == id && row.level == level) found = &row;  // keep scanning: the last match wins
    }
    return *found;
}

int Partners::PartnerCount() const {
    return static_cast<int>(partnerArray.size()) / levelsPerPartner;
}
