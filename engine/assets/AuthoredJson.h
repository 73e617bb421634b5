// The one reader of JSON written by people or kept by the game: templates, particle presets,
// model descriptions, design tables, save records and kept telemetry reports all come in here,
// and so do the collection server's answers (with limits of their own).
//
// Reading never throws and never recurses on the input. Before the text is parsed it is
// checked against limits (its size and how deeply arrays and objects nest), so a file edited
// into 300,000 nested brackets is refused with its byte offset instead of overflowing the
// stack of whatever walks the tree later. Within these limits every recursive walk of the
// result (copies, comparisons, dumps, the loaders' own) is safe.
//
// Errors follow one convention everywhere: "file: node: field: message", leaving out the parts
// that do not apply ("Configs/Hero.json: heroArray[3]: attack: expected an integer, found a
// string", "prefabs/little/enemy.json: hpBar: BloodShow.fill: must be a number").
//
// The checked number readers refuse values a field cannot hold (a count of two billion, an
// integer that would wrap, a float beyond single precision) so nothing downstream allocates or
// computes with them.
#pragma once

#include <cstddef>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

using AuthoredJson = nlohmann::ordered_json;

struct JsonLimits {
    std::size_t maxBytes = 8u << 20;  // the largest table is a few hundred kilobytes
    int maxDepth = 32;                // authored trees nest a handful of levels
};

// The limits for an answer from a server: small, shallow, and cheap enough to parse in a frame.
inline constexpr JsonLimits kAnswerLimits{4096, 8};

struct JsonReadResult {
    std::optional<AuthoredJson> value;
    std::string error;  // "file: message" when value is empty
    bool ok() const { return value.has_value(); }
};

// Parses `text` from `file` (the name errors start with) within `limits`.
JsonReadResult ReadAuthoredJson(std::string_view text, std::string_view file, JsonLimits limits = {});

// Where the text first nests deeper than maxDepth, or nothing when it stays within it.
std::optional<std::size_t> FirstTooDeep(std::string_view text, int maxDepth);

// "file: node: field: message" with the empty parts left out.
std::string AuthoredError(std::string_view file, std::string_view node, std::string_view field,
                          std::string_view message);

// A whole number from lo to hi (a fraction or anything else is refused).
std::optional<long long> IntegerIn(const AuthoredJson& value, long long lo, long long hi);
// A finite number that fits a float.
std::optional<float> FiniteFloat(const AuthoredJson& value);
// A member's text, "" when it is missing or not a string (for names shown in error paths).
std::string TextMember(const AuthoredJson& object, std::string_view key);

// "a string", "an array", ...: the kind of a value as an error message names it.
const char* KindName(const AuthoredJson& value);

}  // namespace engine
