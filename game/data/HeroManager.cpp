// Hero lookups by level.
#include "game/data/HeroManager.h"

#include "game/data/TableRanges.h"

const Hero* HeroManager::HeroAt(int level) const {
    // The negative test comes first because the cast to size_t below would turn -1 into a huge
    // index.
    if (level < 0 || level >= static_cast<int>(heroArray.size())) return nullptr;
    return &heroArray[static_cast<std::size_t>(level)];
}

int HeroManager::MaxLevel() const {
    // The cast comes before the subtraction, so an empty table gives 0 - 1 = -1 instead of
    // wrapping round in unsigned arithmetic.
    return static_cast<int>(heroArray.size()) - 1;
}

std::string HeroManager::CheckRanges(const HeroManager& table) {
    game::TableRanges ranges("heroArray");
    for (size_t i = 0; i < table.heroArray.size(); ++i) {
        const Hero& h = table.heroArray[i];
        ranges.Check(i, "id", h.id, 0, 1'000'000);
        ranges.Check(i, "level", h.level, 0, 1'000'000);
        ranges.Check(i, "attack", h.attack, 0, game::kMaxTableAmount);
        ranges.Check(i, "bulletNum", h.bulletNum, 0, 1000);
        ranges.Check(i, "coolDown", h.coolDown, 0, game::kMaxTableMilliseconds);
        ranges.Check(i, "purchaseLevel", h.purchaseLevel, 0, 1'000'000);
        ranges.Check(i, "price", h.price, 0.0, game::kMaxTablePrice);
        // The range alone does not prove that a gun exists: game::CheckKindIds looks up types 1 to
        // 3 in the gun table.
        ranges.Check(i, "attackType", game::AttackNumber(h.attackType), 0,
                     4);  // 0 and 4: a hero without a gun
    }
    return ranges.error();
}
