// JSON text of the board record.
#include "game/data/GridInfors.h"

std::string GridInfors::ToJson() const {
    return game::ToJsonText(*this, game::JsonLayout::Compact);
}

game::ParseResult<GridInfors> GridInfors::FromJson(std::string_view text) {
    return game::FromJsonText<GridInfors>(text);
}
