// The number-suffix table for compact counters: row i names numbers of 3i + 1 to 3i + 3
// digits (row 1 thousands, row 2 millions, ...). Row 0 is not used.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "game/data/RecordJson.h"

class NumStr {
  public:
    int numLength = 0;
    std::string numString;

    static constexpr auto Fields() {
        using game::Field;
        return std::tuple{Field{"numLength", &NumStr::numLength}, Field{"numString", &NumStr::numString}};
    }
};

class Numstrs {
  public:
    std::vector<NumStr> numStrArray;

    static constexpr std::string_view assetPath = "Configs/Numstrs";
    static constexpr auto Fields() { return std::tuple{game::Field{"numStrArray", &Numstrs::numStrArray}}; }

    // The row used for a number with `digitCount` decimal digits: (digits − 1) / 3.
    static std::size_t RowForDigits(std::size_t digitCount);
    // That row's suffix, or nothing when the table is too short for such a number.
    std::optional<std::string> SuffixForDigits(std::size_t digitCount) const;
};
