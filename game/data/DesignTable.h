// Loading a design table: a packaged JSON file holding one container object with its row array
// ({"heroArray": [...]}). A table that is missing, unreadable, malformed, empty or holding a
// number outside the game's ranges (a table's CheckRanges) is reported with the file's name and
// the problem; the game never runs on a silently empty or overflowing table.
#pragma once

#include <concepts>
#include <string>
#include <string_view>
#include <tuple>

#include "engine/assets/AssetSource.h"
#include "game/data/RecordJsonText.h"

namespace game {

// Every container is a record whose first field is its row array, plus its asset path.
template <class C>
concept DesignTable = recordjson::Record<C> && requires {
    { C::assetPath } -> std::convertible_to<std::string_view>;
};

// The file an asset path names: "Configs/Hero" is stored as "Configs/Hero.json".
inline std::string TableFileName(std::string_view assetPath) {
    return std::string(assetPath) + ".json";
}

// A table whose rows carry rules beyond their fields' types says so with `bool Check(std::string&)`.
template <class C>
concept CheckedTable = requires(const C& c, std::string& error) {
    { c.Check(error) } -> std::same_as<bool>;
};

// Reads a table from text; `sourceName` (usually the file name) starts every error message.
template <DesignTable C>
ParseResult<C> ParseTable(std::string_view text, std::string_view sourceName) {
    const std::string prefix = std::string(sourceName) + ": ";
    std::string error;
    auto json = recordjson::ParseText(text, error);
    if (!json) return ParseResult<C>::Failure(prefix + error);
    const char* arrayName = std::get<0>(C::Fields()).name;
    if (!json->is_object())
        return ParseResult<C>::Failure(prefix + "expected an object holding \"" + arrayName + "\", found " +
                                       recordjson::Describe(*json));
    auto array = json->find(arrayName);
    if (array == json->end())
        return ParseResult<C>::Failure(prefix + "missing the array \"" + arrayName + "\"");
    C table{};
    if (!recordjson::FromValue(*json, table, "", error)) return ParseResult<C>::Failure(prefix + error);
    if (array->empty())
        return ParseResult<C>::Failure(prefix + "the array \"" + arrayName + "\" has no rows");
    if constexpr (CheckedTable<C>)
        if (!table.Check(error)) return ParseResult<C>::Failure(prefix + error);
    if constexpr (requires {
                      { C::CheckRanges(table) } -> std::convertible_to<std::string>;
                  }) {
        if (std::string outside = C::CheckRanges(table); !outside.empty())
            return ParseResult<C>::Failure(prefix + outside);
    }
    return ParseResult<C>::Success(std::move(table));
}

// Loads a table by asset path through the packaged assets.
template <DesignTable C>
ParseResult<C> LoadTable(const engine::AssetSource& assets, std::string_view assetPath = C::assetPath) {
    const std::string file = TableFileName(assetPath);
    auto text = assets.ReadText(file);
    if (!text) return ParseResult<C>::Failure(file + ": the file is missing or cannot be read");
    return ParseTable<C>(*text, file);
}

}  // namespace game
