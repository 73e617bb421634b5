// The shop table. Item number N is row N − 1; row 0 is gold for a rewarded video, row 1
// grenades for a rewarded video (three times `num`), rows 2 onward gold packs sold for money.
#pragma once

#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "game/data/RecordJson.h"

class Shop {
  public:
    int id = 0;  // item number; also part of the daily video keys
    std::string name;
    int type = 0;
    std::string des;
    std::string asset;
    int position = 0;
    int itemId = 0;
    int num = 0;  // amount granted
    int priceType = 0;
    float price = 0;        // money price of a pack, shown after "$"
    int purchaseLimit = 0;  // rewarded videos per day (rows 0 and 1)
    std::string nameEng;

    static constexpr auto Fields() {
        using game::Field;
        return std::tuple{Field{"id", &Shop::id},
                          Field{"name", &Shop::name},
                          Field{"type", &Shop::type},
                          Field{"des", &Shop::des},
                          Field{"asset", &Shop::asset},
                          Field{"position", &Shop::position},
                          Field{"itemId", &Shop::itemId},
                          Field{"num", &Shop::num},
                          Field{"priceType", &Shop::priceType},
                          Field{"price", &Shop::price},
                          Field{"purchaseLimit", &Shop::purchaseLimit},
                          Field{"nameEng", &Shop::nameEng}};
    }
};

class Shops {
  public:
    // The first number outside the game's ranges, as "<array>[row].<field>: ..."; empty if none.
    static std::string CheckRanges(const Shops& table);
    std::vector<Shop> shopArray;

    static constexpr std::string_view assetPath = "Configs/Shops";
    static constexpr int goldVideoRow = 0;
    static constexpr int grenadeVideoRow = 1;
    static constexpr int firstPackRow = 2;
    static constexpr auto Fields() { return std::tuple{game::Field{"shopArray", &Shops::shopArray}}; }

    // Item number `id` (row id − 1), or nullptr when there is no such row.
    const Shop* ShopById(int id) const;
    // A row by position, or nullptr.
    const Shop* Row(int row) const;
    const Shop* GoldVideoOffer() const { return Row(goldVideoRow); }
    const Shop* GrenadeVideoOffer() const { return Row(grenadeVideoRow); }
    // Number of money packs (rows from 2 on).
    int PackCount() const;
};
