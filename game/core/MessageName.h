// The name of a bus message. Every name is declared once, in MessageNames.h, and the bus takes
// nothing else: a misspelt name at either end is an unknown identifier and fails to compile,
// where a misspelt string would only never be heard.
#pragma once

#include <cstddef>
#include <string_view>

namespace FrameWork {

class MessageName {
  public:
    // The empty name of a message nobody has named; no handler listens for it.
    constexpr MessageName() = default;
    // Spelled out only where names are declared (and in tests of the bus itself). A literal is
    // required, so a name always outlives the messages that carry it.
    template <std::size_t N>
    explicit consteval MessageName(const char (&text)[N]) : text_(text, N - 1) {}

    constexpr std::string_view str() const { return text_; }

    // By spelling, exact and case-sensitive.
    friend constexpr bool operator==(MessageName a, MessageName b) { return a.text_ == b.text_; }

  private:
    std::string_view text_;
};

}  // namespace FrameWork
