// Translation by exact match against the table's Chinese or English column; the first row wins.
#include "game/core/StrUtil.h"

#include "game/data/GameDate.h"

std::string StrUtil::GetText(const std::string& text) {
    GameDate& data = GameDate::Instance();
    const bool english = data.date.language == 2;
    for (const auto& row : data.translationManager.translationArray) {
        if (english && row.CN == text) return row.EN;
        if (!english && row.EN == text) return row.CN;
    }
    return text;
}
