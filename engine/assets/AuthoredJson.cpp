/*
 * Turns JSON text into a value or an error message, and reads single values out of the result with
 * range checks. ReadAuthoredJson tests size, then nesting, and only then parses, so each step
 * works on input the one before has bounded. The value readers return nothing, or empty text, for
 * a value that does not fit, leaving the caller to word the error with AuthoredError and KindName.
 */
#include "engine/assets/AuthoredJson.h"

#include <fmt/format.h>

#include <cmath>
#include <cstdint>
#include <limits>

namespace engine {

// Counts open brackets in one pass, skipping those inside strings. With maxDepth 2, "[[[" gives
// offset 2, the first bracket too many. It does not match bracket kinds; malformed text is left to
// the parser.
std::optional<std::size_t> FirstTooDeep(std::string_view text, int maxDepth) {
    int depth = 0;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            if (c == '\\')
                ++i;  // the escaped character cannot end the string
            else if (c == '"')
                inString = false;
            continue;
        }
        if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > maxDepth) return i;
        } else if ((c == ']' || c == '}') && depth > 0) {
            // A stray closing bracket must not take the depth below 0, or it would hide one level
            // of later nesting.
            --depth;
        }
    }
    return std::nullopt;
}

JsonReadResult ReadAuthoredJson(std::string_view text, std::string_view file, JsonLimits limits) {
    JsonReadResult result;
    if (text.size() > limits.maxBytes) {
        result.error = AuthoredError(
            file, "", "",
            fmt::format("{} bytes, more than the {} a file may hold", text.size(), limits.maxBytes));
        return result;
    }
    if (auto at = FirstTooDeep(text, limits.maxDepth)) {
        result.error = AuthoredError(
            file, "", "", fmt::format("nested more than {} levels deep at byte {}", limits.maxDepth, *at));
        return result;
    }
    try {
        // The parser throws on bad text; the catch turns that into an error, and value stays empty
        // so ok() is false.
        result.value = AuthoredJson::parse(text.begin(), text.end());
    } catch (const nlohmann::json::exception& e) {
        result.error = AuthoredError(file, "", "", std::string("not valid JSON (") + e.what() + ")");
    }
    return result;
}

std::string AuthoredError(std::string_view file, std::string_view node, std::string_view field,
                          std::string_view message) {
    std::string out;
    for (std::string_view part : {file, node, field}) {
        if (part.empty()) continue;
        out.append(part);
        out.append(": ");
    }
    out.append(message);
    return out;
}

std::optional<long long> IntegerIn(const AuthoredJson& value, long long lo, long long hi) {
    if (value.is_number_unsigned()) {
        const auto v = value.get<std::uint64_t>();
        // A negative hi is tested first, since cast to unsigned it would become huge and let
        // everything through. Comparing as unsigned also stops 18446744073709551615 from wrapping
        // to -1.
        if (hi < 0 || v > static_cast<std::uint64_t>(hi)) return std::nullopt;
        const auto wide = static_cast<long long>(v);
        return wide < lo ? std::nullopt : std::optional<long long>(wide);
    }
    // A number written with a fraction, even 3.0, is stored as a float and refused here.
    if (!value.is_number_integer()) return std::nullopt;
    const auto v = value.get<std::int64_t>();
    if (v < lo || v > hi) return std::nullopt;
    return static_cast<long long>(v);
}

std::optional<float> FiniteFloat(const AuthoredJson& value) {
    if (!value.is_number()) return std::nullopt;
    const double wide = value.get<double>();
    // Checked while still a double, because 1e39 is finite there but exceeds the float range.
    if (!std::isfinite(wide) || std::fabs(wide) > std::numeric_limits<float>::max()) return std::nullopt;
    return static_cast<float>(wide);
}

std::string TextMember(const AuthoredJson& object, std::string_view key) {
    if (!object.is_object()) return {};
    auto it = object.find(std::string(key));
    if (it == object.end() || !it->is_string()) return {};
    return it->get<std::string>();
}

const char* KindName(const AuthoredJson& value) {
    switch (value.type()) {
        case AuthoredJson::value_t::null:
            return "null";
        case AuthoredJson::value_t::boolean:
            return "a boolean";
        case AuthoredJson::value_t::string:
            return "a string";
        case AuthoredJson::value_t::array:
            return "an array";
        case AuthoredJson::value_t::object:
            return "an object";
        case AuthoredJson::value_t::number_float:
            return "a number with a fraction";
        // Signed and unsigned integers both end up here.
        default:
            return "a number";
    }
}

}  // namespace engine
