// JSON text of the save record.
#include "game/data/Date.h"

#include "game/data/RecordJsonText.h"

// Turns the save record into JSON text and back through shared templates, with both writers using
// the same indented layout.
std::string Date::ToJson() const {
    return game::ToJsonText(*this, game::JsonLayout::Indented);
}

void Date::WriteJson(std::string& out) const {
    game::WriteJsonText(*this, game::JsonLayout::Indented, out);
}

game::ParseResult<Date> Date::FromJson(std::string_view text) {
    return game::FromJsonText<Date>(text);
}

// GameDate::LoadInfor reads through this one, so a null goldNum falls back to 100 while the other
// fields survive.
game::ParseResult<Date> Date::FromStoredJson(std::string_view text, std::vector<std::string>* reset) {
    return game::FromJsonTextFieldByField<Date>(text, reset);
}
