// Ranges of design-table numbers. A table whose numbers leave the range the game can compute
// with (a negative price, a wave count of 0, an attack that overflows once multiplied) is
// rejected on load like a malformed one, naming the row and the field.
#pragma once

#include <fmt/format.h>

#include <cmath>
#include <string>
#include <vector>

namespace game {

class TableRanges {
  public:
    explicit TableRanges(const char* arrayName) : arrayName_(arrayName) {}

    // Notes the first value outside [lo, hi] (or not finite) of a row's field.
    template <class T>
    void Check(size_t row, const char* field, T value, T lo, T hi) {
        if (!error_.empty()) return;
        const bool finite = std::isfinite(static_cast<double>(value));
        if (finite && value >= lo && value <= hi) return;
        error_ =
            fmt::format("{}[{}].{}: {} is out of range ({} to {})", arrayName_, row, field, value, lo, hi);
    }
    template <class T>
    void CheckEach(size_t row, const char* field, const std::vector<T>& values, T lo, T hi) {
        for (const T& value : values) Check(row, field, value, lo, hi);
    }
    void Fail(size_t row, const char* field, const std::string& why) {
        if (error_.empty()) error_ = fmt::format("{}[{}].{}: {}", arrayName_, row, field, why);
    }
    const std::string& error() const { return error_; }

  private:
    const char* arrayName_;
    std::string error_;
};

// Limits shared by the tables: large enough for hours of play, small enough that sums and
// products of them stay far from overflowing an int.
inline constexpr int kMaxTableAmount = 1'000'000'000;
inline constexpr int kMaxTableMilliseconds = 3'600'000;
inline constexpr double kMaxTablePrice = 1e15;

}  // namespace game
