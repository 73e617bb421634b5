// The partner table: 100 rows per partner, one per level 0 (locked) to 99. The row of
// (partner, level L) carries the partner's stats at L and the price of the step to L + 1.
#pragma once

#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "game/data/AttackKinds.h"
#include "game/data/RecordJson.h"

class Partner {
  public:
    int id = 0;               // partner number, 0-based
    std::string partnerName;  // Chinese display name
    int level = 0;
    int starNum = 0;       // stars out of five
    std::string modelNum;  // template under "friendModel/"
    std::string avatar;    // portrait under "friends/"
    int attack = 0;        // damage for kinds 1 to 3; kinds 4 and 5 deal the gunner's damage
    int bulletNum = 0;
    int coolDown = 0;            // milliseconds between shots
    int attackType = 0;          // an attack kind of kinds/partners.json, 0 for none
    int range = 0;               // attack radius in world units
    int currencyType = 0;        // price of the next level: 1 gold, 2 rewarded videos, 3 diamonds
    int upgradeCost = 0;         // gold or diamonds, or the number of videos
    std::string partnerNameEng;  // English display name; also the key of the partner's stored level
    std::string dec;
    std::string decEng;

    static constexpr auto Fields() {
        using game::Field;
        return std::tuple{Field{"id", &Partner::id},
                          Field{"partnerName", &Partner::partnerName},
                          Field{"level", &Partner::level},
                          Field{"starNum", &Partner::starNum},
                          Field{"modelNum", &Partner::modelNum},
                          Field{"avatar", &Partner::avatar},
                          Field{"attack", &Partner::attack},
                          Field{"bulletNum", &Partner::bulletNum},
                          Field{"coolDown", &Partner::coolDown},
                          Field{"attackType", &Partner::attackType},
                          Field{"range", &Partner::range},
                          Field{"currencyType", &Partner::currencyType},
                          Field{"upgradeCost", &Partner::upgradeCost},
                          Field{"partnerNameEng", &Partner::partnerNameEng},
                          Field{"dec", &Partner::dec},
                          Field{"decEng", &Partner::decEng}};
    }
};

class Partners {
  public:
    // The first number outside the game's ranges, as "<array>[row].<field>: ..."; empty if none.
    static std::string CheckRanges(const Partners& table);
    std::vector<Partner> partnerArray;

    static constexpr std::string_view assetPath = "Configs/Partners";
    static constexpr int levelsPerPartner = 100;
    static constexpr auto Fields() {
        return std::tuple{game::Field{"partnerArray", &Partners::partnerArray}};
    }

    // The row of partner `id` at `level`: of all matching rows the last one wins; with no match
    // the table's first row. An empty table yields a default row rather than failing.
    const Partner& PartnerReturn(int id, int level) const;
    // Number of partners: rows / 100, rounded down.
    int PartnerCount() const;
};
