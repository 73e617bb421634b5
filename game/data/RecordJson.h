// The field lists of plain records: the design-table rows and the save records.
//
// A record lists its fields once, in declared order, with a static `Fields()` function:
//
//     static constexpr auto Fields() {
//         return std::tuple{game::Field{"gridNum", &GridInfor::gridNum}, ...};
//     }
//
// This header is all a record's own header needs. Reading and writing JSON text live in
// RecordJsonText.h, which only the code that converts records includes, so the JSON library is
// compiled where it is used rather than everywhere a record is.
#pragma once

#include <optional>
#include <string>
#include <tuple>
#include <utility>

namespace game {

// One named field of a record: its JSON key and the member it maps to.
template <class Record, class Value>
struct Field {
    const char* name;
    Value Record::*member;
};
// Spelled out for compilers without deduction for aggregates (clang before 17).
template <class Record, class Value>
Field(const char*, Value Record::*) -> Field<Record, Value>;

// The outcome of reading a record: the value, or a message saying what was wrong and where.
template <class T>
struct ParseResult {
    std::optional<T> value;
    std::string error;

    bool Ok() const { return value.has_value(); }
    static ParseResult Success(T v) { return ParseResult{std::move(v), {}}; }
    static ParseResult Failure(std::string message) { return ParseResult{std::nullopt, std::move(message)}; }
};

enum class JsonLayout { Compact, Indented };

namespace recordjson {

template <class T>
concept Record = requires {
    T::Fields();
};

}  // namespace recordjson

}  // namespace game
