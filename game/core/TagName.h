// The tag of a scene object. Every tag the game sets or compares is declared once, in
// TagNames.h: a misspelt tag is an unknown identifier, where a misspelt string would only
// never match.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace FrameWork {

class TagName {
  public:
    template <std::size_t N>
    explicit consteval TagName(const char (&text)[N]) : text_(text, N - 1) {}

    // Objects keep their tag as a string: `object->tag = tag::enemy`, `CompareTag(tag::enemy)`.
    constexpr operator std::string_view() const { return text_; }
    constexpr std::string_view str() const { return text_; }

    friend constexpr bool operator==(TagName a, TagName b) { return a.text_ == b.text_; }
    friend bool operator==(const std::string& tag, TagName t) { return tag == t.text_; }

  private:
    std::string_view text_;
};

}  // namespace FrameWork
