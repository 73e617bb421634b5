// JSON text for plain records (see RecordJson.h for how a record lists its fields).
//
// Writing emits every field in declared order. Reading keeps the default of every field the text
// leaves out, ignores keys it does not know, and reports the first value of the wrong type by
// its path ("heroArray[3].attack: expected an integer, found a string"). Nothing here throws.
#pragma once

#include <cmath>
#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/assets/AuthoredJson.h"
#include "game/data/RecordJson.h"
#include "game/data/RecordJsonWriter.h"

namespace game {

namespace recordjson {

using Json = nlohmann::ordered_json;

// ---- reading

inline std::string Describe(const Json& j) {
    return engine::KindName(j);
}

inline bool Mismatch(const Json& j, const std::string& path, const char* expected, std::string& error) {
    error = path + ": expected " + expected + ", found " + Describe(j);
    return false;
}

inline bool FromValue(const Json& j, int& out, const std::string& path, std::string& error) {
    if (j.is_number_integer()) {
        // Unsigned values beyond int64 and anything outside 32 bits are not a valid int field.
        if (j.is_number_unsigned() && j.get<std::uint64_t>() > std::uint64_t{std::numeric_limits<int>::max()})
            return Mismatch(j, path, "a 32-bit integer", error);
        auto wide = j.get<std::int64_t>();
        if (wide < std::numeric_limits<int>::min() || wide > std::numeric_limits<int>::max()) {
            error = path + ": " + std::to_string(wide) + " does not fit a 32-bit integer";
            return false;
        }
        out = static_cast<int>(wide);
        return true;
    }
    return Mismatch(j, path, "an integer", error);
}

inline bool FromValue(const Json& j, double& out, const std::string& path, std::string& error) {
    if (!j.is_number()) return Mismatch(j, path, "a number", error);
    out = j.get<double>();
    return true;
}

inline bool FromValue(const Json& j, float& out, const std::string& path, std::string& error) {
    if (!j.is_number()) return Mismatch(j, path, "a number", error);
    double wide = j.get<double>();
    if (std::isfinite(wide) && std::fabs(wide) > std::numeric_limits<float>::max()) {
        error = path + ": the number is too large for a single-precision field";
        return false;
    }
    out = static_cast<float>(wide);
    return true;
}

inline bool FromValue(const Json& j, std::string& out, const std::string& path, std::string& error) {
    if (!j.is_string()) return Mismatch(j, path, "a string", error);
    out = j.get<std::string>();
    return true;
}

template <class E>
requires(std::is_enum_v<E>&& std::is_same_v<std::underlying_type_t<E>, int>) bool FromValue(
    const Json& j, E& out, const std::string& path, std::string& error) {
    int number = 0;
    if (!FromValue(j, number, path, error)) return false;
    out = static_cast<E>(number);  // the table's range check refuses numbers with no kind
    return true;
}

template <Record T>
bool FromValue(const Json& j, T& out, const std::string& path, std::string& error);

template <class T>
bool FromValue(const Json& j, std::vector<T>& out, const std::string& path, std::string& error) {
    if (!j.is_array()) return Mismatch(j, path, "an array", error);
    std::vector<T> items;
    items.reserve(j.size());
    for (std::size_t i = 0; i < j.size(); ++i) {
        T item{};
        if (!FromValue(j[i], item, path + "[" + std::to_string(i) + "]", error)) return false;
        items.push_back(std::move(item));
    }
    out = std::move(items);
    return true;
}

template <Record T>
bool FromValue(const Json& j, T& out, const std::string& path, std::string& error) {
    if (!j.is_object()) return Mismatch(j, path.empty() ? std::string("the text") : path, "an object", error);
    return std::apply(
        [&](const auto&... field) {
            auto readOne = [&](const auto& f) {
                auto it = j.find(f.name);
                if (it == j.end()) return true;  // absent: the field keeps its default
                return FromValue(*it, out.*(f.member), path.empty() ? f.name : path + "." + f.name, error);
            };
            return (readOne(field) && ...);
        },
        T::Fields());
}

// Parses text through the engine's reader of authored JSON (size and depth limits, no
// exception); `error` gets why it was refused.
inline std::optional<Json> ParseText(std::string_view text, std::string& error) {
    engine::JsonReadResult read = engine::ReadAuthoredJson(text, "");
    if (!read.ok()) error = std::move(read.error);
    return std::move(read.value);
}

}  // namespace recordjson

// The record as JSON text, fields in declared order (see RecordJsonWriter.h). Invalid UTF-8 in a
// string is replaced rather than thrown on, so saving never fails.
template <recordjson::Record T>
std::string ToJsonText(const T& record, JsonLayout layout) {
    std::string text;
    WriteJsonText(record, layout, text);
    return text;
}

// Reads a record from JSON text; fields the text leaves out keep their defaults.
template <recordjson::Record T>
ParseResult<T> FromJsonText(std::string_view text) {
    std::string error;
    auto json = recordjson::ParseText(text, error);
    if (!json) return ParseResult<T>::Failure(error);
    T record{};
    if (!recordjson::FromValue(*json, record, "", error)) return ParseResult<T>::Failure(error);
    return ParseResult<T>::Success(std::move(record));
}

namespace recordjson {

template <class T>
struct IsRecordList : std::false_type {};
template <Record T>
struct IsRecordList<std::vector<T>> : std::true_type {};

// The field-by-field reading of FromJsonTextFieldByField, into a record holding its defaults.
template <Record T>
void ReadFieldByField(const Json& j, T& out, const std::string& path, std::vector<std::string>& reset) {
    std::apply(
        [&](const auto&... field) {
            auto readOne = [&](const auto& f) {
                auto it = j.find(f.name);
                if (it == j.end()) return;
                const std::string where = path.empty() ? f.name : path + "." + f.name;
                using Value = std::remove_cvref_t<decltype(out.*(f.member))>;
                std::string problem;
                if constexpr (IsRecordList<Value>::value) {
                    if (!it->is_array()) {
                        Mismatch(*it, where, "an array", problem);
                        reset.push_back(problem);
                        return;
                    }
                    Value items;
                    for (std::size_t i = 0; i < it->size(); ++i) {
                        const std::string at = where + "[" + std::to_string(i) + "]";
                        if (!(*it)[i].is_object()) {  // no record at all: left out
                            Mismatch((*it)[i], at, "an object", problem);
                            reset.push_back(problem);
                            continue;
                        }
                        typename Value::value_type item{};
                        ReadFieldByField((*it)[i], item, at, reset);
                        items.push_back(std::move(item));
                    }
                    out.*(f.member) = std::move(items);
                } else {
                    Value value = out.*(f.member);
                    if (FromValue(*it, value, where, problem))
                        out.*(f.member) = std::move(value);
                    else
                        reset.push_back(problem);
                }
            };
            (readOne(field), ...);
        },
        T::Fields());
}

}  // namespace recordjson

// Reads a record field by field, for a save that must not be lost to one bad value: a field
// whose value cannot be read keeps its default and its problem is added to *reset
// ("goldNum: expected a number, found null"); a list of records is read element by element the
// same way, and an element that is no record at all is left out. Every other field is read as
// usual. Only text that is not a JSON object fails.
template <recordjson::Record T>
ParseResult<T> FromJsonTextFieldByField(std::string_view text, std::vector<std::string>* reset) {
    std::string error;
    auto json = recordjson::ParseText(text, error);
    if (!json) return ParseResult<T>::Failure(error);
    if (!json->is_object()) {
        recordjson::Mismatch(*json, "the text", "an object", error);
        return ParseResult<T>::Failure(error);
    }
    T record{};
    std::vector<std::string> problems;
    recordjson::ReadFieldByField(*json, record, "", problems);
    if (reset) *reset = std::move(problems);
    return ParseResult<T>::Success(std::move(record));
}

}  // namespace game
