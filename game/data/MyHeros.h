// The board's price list: one entry per hero level, copied from the hero table the first time
// the board opens on a device and kept from then on. Stored as compact JSON under
// KeepString::heroInforStr.
#pragma once

#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "game/data/RecordJson.h"

class HeroManager;

class MyHero {
  public:
    int id = 0;            // the hero table's id of that level
    int heroImageId = 0;   // equal to id
    double heroPrice = 0;  // base price of buying that level

    static constexpr auto Fields() {
        using game::Field;
        return std::tuple{Field{"id", &MyHero::id}, Field{"heroImageId", &MyHero::heroImageId},
                          Field{"heroPrice", &MyHero::heroPrice}};
    }
};

class MyHeros {
  public:
    std::vector<MyHero> myHeroList;

    static constexpr auto Fields() { return std::tuple{game::Field{"myHeroList", &MyHeros::myHeroList}}; }

    // One entry per hero row, in table order.
    static MyHeros FromHeroTable(const HeroManager& heroes);
    // Compact JSON.
    std::string ToJson() const;
    // Reads a stored price list; failures are reported, absent fields keep their defaults.
    static game::ParseResult<MyHeros> FromJson(std::string_view text);
};
