// Number-suffix lookup by digit count.
#include "game/data/Numstrs.h"

// Groups digit counts in threes to pick a suffix row: 4, 5 and 6 all give 1.
std::size_t Numstrs::RowForDigits(std::size_t digitCount) {
    // Zero is split off because 0 − 1 would wrap in an unsigned type.
    return digitCount == 0 ? 0 : (digitCount - 1) / 3;
}

std::optional<std::string> Numstrs::SuffixForDigits(std::size_t digitCount) const {
    const std::size_t row = RowForDigits(digitCount);
    if (row >= numStrArray.size()) return std::nullopt;
    return numStrArray[row].numString;
}
