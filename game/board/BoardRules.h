// The merge board's numbers, kept apart from the screen so they read (and test) as rules:
// the level the buy button offers, its rising price, the flying gift's rewards, the drop
// target of a released tile, and the stored price list growing with the hero table.
#pragma once

#include <glm/glm.hpp>
#include <vector>

class HeroManager;
class MyHeros;

namespace BoardRules {

inline constexpr int kSlotCount = 12;
inline constexpr float kDropReach = 200.0f;  // a target or the sell zone must be nearer
inline constexpr float kUnderDrop = 100.0f;  // tiles this near lie under the drop
inline constexpr float kHandMinY = 300.0f;   // a held tile stays between these heights
inline constexpr float kHandMaxY = 1100.0f;
inline constexpr float kSnapDistance = 100.0f;     // a gliding tile snaps once this near
inline constexpr float kMoveThreshold = 50.0f;     // nearer tiles only take the slot's scale
inline constexpr float kGlideSpeed = 1200.0f;      // pixels per second
inline constexpr float kGlideScaleSpeed = 100.0f;  // scale units per second
inline constexpr int kBelowHighestOffered = 5;     // the buy button offers five below the best
inline constexpr int kBelowHighestForOffer = 3;    // merges this far below may offer +3 levels

// The level the buy button buys: five below the highest reached, never below 0.
int OfferedLevel(int maxHeroLv, int heroRows);

// Base price P plus f × f × 2k, the product worked out in single precision (as the board
// always has) and then added to the double base.
double HeroPrice(double basePrice, int id, int bought);

// Gold of the flying gift and of the missing-gold offer: (highest + 1)² × 500.
int GoldRewardFor(int maxHeroLv);

// Levels the flying gift may give: lo up to but not including hi.
struct LevelRange {
    int lo;
    int hi;
};
LevelRange HeroGiftLevels(int maxHeroLv);

// Appends one entry per hero row the stored list lacks, copied from the table; entries the
// list already has keep their values. Returns true when something was appended.
bool ExtendPriceList(MyHeros& list, const HeroManager& heroes);

// Stored base prices come from a file anyone can edit. One that no table could hold (negative,
// not finite, beyond any currency the record keeps) is copied from the table again, so no
// purchase can make gold non-finite. Returns true when an entry was mended.
bool MendPriceList(MyHeros& list, const HeroManager& heroes);

// The tile a released tile lands on: the nearest other tile within kDropReach that is also
// nearer than the tiles' container origin; the earlier position wins a tie. −1 when none.
// Given the tiles' levels, a tile of the held one's level within kUnderDrop wins over a nearer
// tile of another level: both lie under the drop, and the player meant the one that merges.
int FindDropTarget(const std::vector<glm::vec2>& tiles, int held, glm::vec2 containerOrigin,
                   const std::vector<int>& levels = {});

// Screen-plane distance; the board is flat, so depth never counts.
float PlaneDistance(glm::vec3 a, glm::vec3 b);

}  // namespace BoardRules
