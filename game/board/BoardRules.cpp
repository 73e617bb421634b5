// The merge board's numbers.
#include "game/board/BoardRules.h"

#include <algorithm>
#include <cmath>

#include "game/data/Date.h"
#include "game/data/HeroManager.h"
#include "game/data/MyHeros.h"

namespace BoardRules {

// Works out levels, prices, rewards and drop targets from its arguments alone and keeps no state.
// The two list functions match the stored prices to the hero table by position and change only the
// list passed in. FindDropTarget compares distances first and levels second. The offered level is
// clamped to between 0 and the row count, so a highest level of 3 still offers 0.
int OfferedLevel(int maxHeroLv, int heroRows) {
    return std::clamp(maxHeroLv - kBelowHighestOffered, 0, std::max(heroRows, 0));
}

// With base 100, id 3 and 2 bought, the rise is 9 × 4 = 36 and the price 136.
double HeroPrice(double basePrice, int id, int bought) {
    const float f = static_cast<float>(id);
    const float rise = f * f * static_cast<float>(2 * bought);
    return basePrice + static_cast<double>(rise);
}

int GoldRewardFor(int maxHeroLv) {
    const float next = static_cast<float>(maxHeroLv + 1);
    return static_cast<int>(next * next) * 500;
}

// A highest level of 10 gives 5 to 7, so 5 or 6; a highest of 2 gives 0 to 1, so only 0.
LevelRange HeroGiftLevels(int maxHeroLv) {
    return {std::clamp(maxHeroLv - 5, 0, 100), std::clamp(maxHeroLv - 3, 1, 100)};
}

bool ExtendPriceList(MyHeros& list, const HeroManager& heroes) {
    const auto& rows = heroes.heroArray;
    const size_t had = list.myHeroList.size();
    // Starts at the old length, so entry i keeps matching row i.
    for (size_t i = had; i < rows.size(); ++i)
        list.myHeroList.push_back(MyHero{rows[i].id, rows[i].id, rows[i].price});
    return list.myHeroList.size() > had;
}

bool MendPriceList(MyHeros& list, const HeroManager& heroes) {
    bool mended = false;
    for (size_t i = 0; i < list.myHeroList.size(); ++i) {
        MyHero& entry = list.myHeroList[i];
        const double price = entry.heroPrice;
        if (std::isfinite(price) && price >= 0 && price <= Date::kMostCurrency) continue;
        // An entry beyond the table has no row to copy and becomes 0.
        entry.heroPrice = i < heroes.heroArray.size() ? heroes.heroArray[i].price : 0.0;
        mended = true;
    }
    return mended;
}

int FindDropTarget(const std::vector<glm::vec2>& tiles, int held, glm::vec2 containerOrigin,
                   const std::vector<int>& levels) {
    if (held < 0 || held >= static_cast<int>(tiles.size())) return -1;
    const glm::vec2 from = tiles[static_cast<size_t>(held)];
    const float originDistance = glm::distance(from, containerOrigin);
    const bool knowLevels = levels.size() == tiles.size();
    auto nearest = [&](float reach, bool sameLevelOnly) {
        // Starting from the origin's distance rules out tiles that are not strictly nearer than
        // the origin.
        float best = originDistance;
        int found = -1;
        for (int i = 0; i < static_cast<int>(tiles.size()); ++i) {
            if (i == held) continue;
            if (sameLevelOnly && levels[static_cast<size_t>(i)] != levels[static_cast<size_t>(held)])
                continue;
            const float d = glm::distance(tiles[static_cast<size_t>(i)], from);
            if (d < reach && d < best) {
                found = i;
                best = d;
            }
        }
        return found;
    };
    const int found = nearest(kDropReach, false);
    if (found < 0 || !knowLevels || levels[static_cast<size_t>(found)] == levels[static_cast<size_t>(held)])
        return found;
    // Two heroes under the drop (one still gliding past the other): the one it can merge with.
    const int twin = nearest(kUnderDrop, true);
    // With the held tile at level 4, a level 7 tile 30 away and a level 4 tile 80 away, the level
    // 4 tile wins, provided the origin is further off than 80.
    return twin >= 0 ? twin : found;
}

float PlaneDistance(glm::vec3 a, glm::vec3 b) {
    return glm::distance(glm::vec2(a), glm::vec2(b));
}

}  // namespace BoardRules
