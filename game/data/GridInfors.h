// The board record: one entry per hero tile, in the order the tiles were created. Stored as
// compact JSON under KeepString::gridInforStr.
#pragma once

#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "game/data/RecordJson.h"

class GridInfor {
  public:
    int gridNum = 0;        // slot index, 0 to 11
    std::string heroImage;  // the hero level as decimal text; names the tile
    int heroLv = 0;         // hero level, 0-based

    static constexpr auto Fields() {
        using game::Field;
        return std::tuple{Field{"gridNum", &GridInfor::gridNum}, Field{"heroImage", &GridInfor::heroImage},
                          Field{"heroLv", &GridInfor::heroLv}};
    }
};

class GridInfors {
  public:
    std::vector<GridInfor> gridList;

    static constexpr std::size_t maxTiles = 12;  // the board has twelve slots
    static constexpr auto Fields() { return std::tuple{game::Field{"gridList", &GridInfors::gridList}}; }

    // Compact JSON.
    std::string ToJson() const;
    // Reads a stored board; failures are reported, absent fields keep their defaults.
    static game::ParseResult<GridInfors> FromJson(std::string_view text);
    // Reads a stored board for play: a tile field that cannot be read keeps its default and is
    // named in *reset, an entry that is no tile is left out; only text that is no JSON object
    // fails.
    static game::ParseResult<GridInfors> FromStoredJson(std::string_view text,
                                                        std::vector<std::string>* reset);
    // Brings every tile's level into the hero table (0 to topLevel), so no stored level reaches
    // the board's arithmetic out of range. Returns whether anything changed.
    bool ClampLevels(int topLevel);
};
