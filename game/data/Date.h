// The player's save record: everything the game remembers between runs apart from the board
// and a few per-screen keys. Stored as indented JSON under KeepString::keepStr, fields in
// declared order; a stored record missing a field reads that field's default.
#pragma once

#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "game/data/RecordJson.h"

class Date {
  public:
    // The most gold or diamonds the record keeps: far beyond play, far from overflowing what is
    // computed from it.
    static constexpr double kMostCurrency = 1e15;

    int getRewardDay = 0;
    std::string name = "菜鸟";
    int chooseHeadImageNum = 0;
    double goldNum = 100;
    double diamondNum = 10;
    int nowLv = 0;  // stage to play (0-based)
    int maxLv = 0;  // highest stage reached
    int nowScore = 0;
    int maxScore = 0;
    int nowGoldNum = 0;
    int lifeNum = 0;
    int chooseHeroLvNum = 0;  // hero level shown in the board's information panel
    int maxHeroLv = 0;        // highest hero level made on the board; the gunner in battle
    int fightNum = 0;         // fighting power shown in the header
    int airSupNum = 0;
    int language = 1;  // 1 Chinese, 2 English
    int music = 1;
    int se = 1;                 // sound effects; 2 while a battle silently pre-fills its pools
    int handboomNum = 1;        // grenades
    int newHandTeacherNum = 1;  // tutorial step: 1-5 battle, 6 board, 7 partners, 0 done
    std::string GameID = "200502";
    std::string UUID;
    std::string Country;

    static constexpr auto Fields() {
        using game::Field;
        return std::tuple{Field{"getRewardDay", &Date::getRewardDay},
                          Field{"name", &Date::name},
                          Field{"chooseHeadImageNum", &Date::chooseHeadImageNum},
                          Field{"goldNum", &Date::goldNum},
                          Field{"diamondNum", &Date::diamondNum},
                          Field{"nowLv", &Date::nowLv},
                          Field{"maxLv", &Date::maxLv},
                          Field{"nowScore", &Date::nowScore},
                          Field{"maxScore", &Date::maxScore},
                          Field{"nowGoldNum", &Date::nowGoldNum},
                          Field{"lifeNum", &Date::lifeNum},
                          Field{"chooseHeroLvNum", &Date::chooseHeroLvNum},
                          Field{"maxHeroLv", &Date::maxHeroLv},
                          Field{"fightNum", &Date::fightNum},
                          Field{"airSupNum", &Date::airSupNum},
                          Field{"language", &Date::language},
                          Field{"music", &Date::music},
                          Field{"se", &Date::se},
                          Field{"handboomNum", &Date::handboomNum},
                          Field{"newHandTeacherNum", &Date::newHandTeacherNum},
                          Field{"GameID", &Date::GameID},
                          Field{"UUID", &Date::UUID},
                          Field{"Country", &Date::Country}};
    }

    // Indented JSON, fields in declared order.
    std::string ToJson() const;
    // The same text written into out, reusing its storage: a save in play allocates nothing.
    void WriteJson(std::string& out) const;
    // Reads a stored record. Unparsable text, or a field holding the wrong kind of value, is
    // reported in the result's error; absent fields keep their defaults.
    static game::ParseResult<Date> FromJson(std::string_view text);
    // Reads a stored record for play: a field that cannot be read keeps its default and is named
    // in *reset; only text that is no JSON object fails.
    static game::ParseResult<Date> FromStoredJson(std::string_view text, std::vector<std::string>* reset);
};
