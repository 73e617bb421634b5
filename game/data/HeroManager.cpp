// Hero lookups by level.
#include "game/data/HeroManager.h"

const Hero* HeroManager::HeroAt(int level) const {
    if (level < 0 || level >= static_cast<int>(heroArray.size())) return nullptr;
    return &heroArray[static_cast<std::size_t>(level)];
}

int HeroManager::MaxLevel() const {
    return static_cast<int>(heroArray.size()) - 1;
}
