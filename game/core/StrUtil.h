// Texts are written in Chinese; this turns them into the player's language at display time
// through the translation table (and an English text back into Chinese).
#pragma once

#include <string>

class StrUtil {
  public:
    // The text in the current language; unchanged when no row matches or no table is loaded.
    static std::string GetText(const std::string& text);
};
