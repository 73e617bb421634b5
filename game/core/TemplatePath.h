// The path of an authored template ("UI/heroGrid", "little/enemy"). The object pool keeps
// copies of a template under its last path segment, so a path carries its pool key with it
// and a pooled object cannot be taken under one key and made from another template.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace FrameWork {

class TemplatePath {
  public:
    template <std::size_t N>
    explicit consteval TemplatePath(const char (&text)[N]) : path_(text, N - 1) {
        if (path_.empty() || path_.back() == '/') throw "a template path ends in a name";
    }

    constexpr std::string_view path() const { return path_; }
    // The last segment: "little/enemy" -> "enemy".
    constexpr std::string_view key() const {
        const std::size_t slash = path_.rfind('/');
        return slash == std::string_view::npos ? path_ : path_.substr(slash + 1);
    }

  private:
    std::string_view path_;
};

}  // namespace FrameWork
