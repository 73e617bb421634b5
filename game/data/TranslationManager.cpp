// Text lookups in both directions; the first matching row wins.
#include "game/data/TranslationManager.h"

// Both directions scan the rows in order and return a copy of the other side, so a lookup's cost
// grows with the table. Translate picks the direction.
std::optional<std::string> TranslationManager::ToEnglish(std::string_view cn) const {
    for (const auto& row : translationArray) {
        if (row.CN == cn) return row.EN;
    }
    return std::nullopt;
}

std::optional<std::string> TranslationManager::ToChinese(std::string_view en) const {
    for (const auto& row : translationArray) {
        if (row.EN == en) return row.CN;
    }
    return std::nullopt;
}

std::string TranslationManager::Translate(std::string_view text, int language) const {
    auto found = language == english ? ToEnglish(text) : ToChinese(text);
    // Only a missing row falls back to the input; a matching row whose other side is empty gives
    // an empty string.
    return found ? *found : std::string(text);
}
