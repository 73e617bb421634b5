// JSON text of the board record.
#include "game/data/GridInfors.h"

#include <algorithm>

#include "game/data/RecordJsonText.h"

std::string GridInfors::ToJson() const {
    return game::ToJsonText(*this, game::JsonLayout::Compact);
}

game::ParseResult<GridInfors> GridInfors::FromJson(std::string_view text) {
    return game::FromJsonText<GridInfors>(text);
}

game::ParseResult<GridInfors> GridInfors::FromStoredJson(std::string_view text,
                                                         std::vector<std::string>* reset) {
    return game::FromJsonTextFieldByField<GridInfors>(text, reset);
}

bool GridInfors::ClampLevels(int topLevel) {
    // MaxLevel() of an empty hero table is -1, and std::clamp is undefined when its upper bound
    // lies below its lower one, so the tiles stay as they are.
    if (topLevel < 0) return false;  // no hero table to measure against
    bool changed = false;
    for (GridInfor& tile : gridList) {
        const int level = std::clamp(tile.heroLv, 0, topLevel);
        // The text is compared too: a tile with heroLv 5 and heroImage "05" is rewritten to "5"
        // and counts as a change.
        if (level == tile.heroLv && tile.heroImage == std::to_string(level)) continue;
        tile.heroLv = level;
        tile.heroImage = std::to_string(level);
        changed = true;
    }
    return changed;
}
