// The bilingual text table: pairs of the same text in Chinese and English. Game texts are
// written in Chinese and turned into the player's language when shown.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "game/data/RecordJson.h"

class TranslationTable {
  public:
    std::string CN;
    std::string EN;

    static constexpr auto Fields() {
        using game::Field;
        return std::tuple{Field{"CN", &TranslationTable::CN}, Field{"EN", &TranslationTable::EN}};
    }
};

class TranslationManager {
  public:
    std::vector<TranslationTable> translationArray;

    static constexpr std::string_view assetPath = "Configs/TranslationTable";
    static constexpr int chinese = 1;
    static constexpr int english = 2;
    static constexpr auto Fields() {
        return std::tuple{game::Field{"translationArray", &TranslationManager::translationArray}};
    }

    // English of the first row whose Chinese equals `cn` exactly.
    std::optional<std::string> ToEnglish(std::string_view cn) const;
    // Chinese of the first row whose English equals `en` exactly.
    std::optional<std::string> ToChinese(std::string_view en) const;
    // `text` in `language`: English for 2, Chinese for any other value, unchanged when no row
    // has it (so a Chinese text stays Chinese in Chinese, and an English one turns back).
    std::string Translate(std::string_view text, int language) const;
};
