// The reader of authored JSON: what it refuses before parsing (too large, too deep) and how it
// says so, the checked numbers, and the loaders that use it refusing hostile presets.
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "engine/assets/AuthoredJson.h"
#include "engine/render/ParticleSystem.h"

namespace engine {
namespace {

// Runs tables of texts through the JSON helpers and through one loader built on them. Nested
// supplies arrays of a chosen depth, alone for the reader's limit and inside a field for the
// loader. The cases go from limits on the raw text, through error wording and number conversion,
// to ParticlePresets, where a refusal must yield a single error and leave no preset registered.
// Reader and loader errors are compared by their beginning, error wording in full.
std::string Nested(int depth) {
    return std::string(depth, '[') + std::string(depth, ']');
}

TEST(AuthoredJsonTest, RefusesTooLargeTooDeepAndMalformedTextNamingTheFile) {
    struct Case {
        std::string text;
        JsonLimits limits;
        const char* error;  // "" when the text is read
    };
    // Byte positions count from zero and point at the first bracket past the limit: of 33 opening
    // brackets the last stands at byte 32, and 300000 brackets fail at that same place. With a
    // limit of 2, the third level opens at byte 12, objects and arrays counting alike.
    const Case cases[] = {
        {Nested(32), {}, ""},
        {Nested(33), {}, "tables/a.json: nested more than 32 levels deep at byte 32"},
        {Nested(300000), {}, "tables/a.json: nested more than 32 levels deep at byte 32"},
        {R"({"a": {"b": [1]}})", {1 << 20, 2}, "tables/a.json: nested more than 2 levels deep at byte 12"},
        // Brackets inside texts, escaped quotes included, are no nesting.
        {R"({"a": "[[[[\"[[[[", "b": "{{{{"})", {1 << 20, 1}, ""},
        {R"({"a": 1})", {7, 8}, "tables/a.json: 8 bytes, more than the 7 a file may hold"},
        {R"({"a": )", {}, "tables/a.json: not valid JSON ([json.exception.parse_error"},
        {"", {}, "tables/a.json: not valid JSON"},
    };
    for (const Case& c : cases) {
        JsonReadResult read = ReadAuthoredJson(c.text, "tables/a.json", c.limits);
        // Some texts run to 600000 characters, so failures print the first 40.
        const std::string shown = c.text.substr(0, 40);
        if (*c.error == 0) {
            EXPECT_TRUE(read.ok()) << shown << ": " << read.error;
        } else {
            EXPECT_FALSE(read.ok()) << shown;
            // rfind from position 0 can match only at the start, so this is a prefix test and the
            // parser's own details after it may vary.
            EXPECT_EQ(read.error.rfind(c.error, 0), 0u) << shown << " gave " << read.error;
        }
    }
}

TEST(AuthoredJsonTest, ErrorsNameFileNodeAndFieldLeavingOutWhatDoesNotApply) {
    EXPECT_EQ(AuthoredError("a.json", "hpBar", "Image.fill", "must be a number"),
              "a.json: hpBar: Image.fill: must be a number");
    // An empty part goes together with its colon, leaving no stray separator.
    EXPECT_EQ(AuthoredError("a.json", "", "maxParticles", "too many"), "a.json: maxParticles: too many");
    EXPECT_EQ(AuthoredError("", "", "", "bad"), "bad");
}

TEST(AuthoredJsonTest, CheckedNumbersRefuseWhatTheFieldCannotHold) {
    const long long intMin = std::numeric_limits<int>::min(), intMax = std::numeric_limits<int>::max();
    struct Case {
        const char* text;
        std::optional<long long> asInt;
        std::optional<float> asFloat;
    };
    // 4294967296 is 2^32 and would become 0 in 32 bits. 18446744073709551615 is 2^64 - 1: cast to
    // a signed 64-bit value before the range check it would turn into -1 and pass as an int.
    const Case cases[] = {
        {"8", 8, 8.0f},
        {"-2147483648", intMin, -2147483648.0f},
        {"-2147483649", std::nullopt, -2147483649.0f},  // would wrap to a large count
        {"4294967296", std::nullopt, 4294967296.0f},
        {"18446744073709551615", std::nullopt, 18446744073709551615.0f},
        {"2.5", std::nullopt, 2.5f},
        {"1e300", std::nullopt, std::nullopt},  // beyond single precision
        {"-1e39", std::nullopt, std::nullopt},
        {"\"8\"", std::nullopt, std::nullopt},
        {"true", std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        const AuthoredJson value = AuthoredJson::parse(c.text);
        EXPECT_EQ(IntegerIn(value, intMin, intMax), c.asInt) << c.text;
        EXPECT_EQ(FiniteFloat(value), c.asFloat) << c.text;
    }
    EXPECT_EQ(IntegerIn(AuthoredJson::parse("5"), 0, 4), std::nullopt);
    // A member that is not text, and a value that is not an object, both read as empty text
    // instead of throwing.
    EXPECT_EQ(TextMember(AuthoredJson::parse(R"({"type": 5})"), "type"), "");
    EXPECT_EQ(TextMember(AuthoredJson::parse(R"([1])"), "type"), "");
}

TEST(AuthoredJsonTest, ParticlePresetsRefuseCountsNoEmitterCanHold) {
    struct Case {
        std::string text;
        const char* error;
    };
    // The burst count 4294967304 is 2^32 + 8, which cut to 32 bits would look like a harmless 8.
    const Case cases[] = {
        {R"({"names": ["t/a"], "maxParticles": 2000000000})",
         "effects/a.json: 'maxParticles' must be a whole number from 0 to 10000"},
        {R"({"names": ["t/a"], "maxParticles": -2147483649})",
         "effects/a.json: 'maxParticles' must be a whole number from 0 to 10000"},
        {R"({"names": ["t/a"], "maxParticles": -1})",
         "effects/a.json: 'maxParticles' must be a whole number from 0 to 10000"},
        {R"({"names": ["t/a"], "bursts": [[0, 4294967304]]})",
         "effects/a.json: 'bursts' must be an array of"},
        {R"({"names": ["t/a"], "drag": 1e300})", "effects/a.json: 'drag' must be a number a float can hold"},
        {R"({"names": ["t/a"], "gravity": )" + Nested(300000) + "}", "effects/a.json: nested more than"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> errors;
        EXPECT_FALSE(ParticlePresets::LoadText(c.text, "effects/a.json", errors)) << c.text.substr(0, 60);
        // Must stop the test on failure, because errors[0] is read next.
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_EQ(errors[0].rfind(c.error, 0), 0u) << errors[0];
    }
    // The cases all use the name t/a, so one look after the loop covers them.
    EXPECT_FALSE(ParticlePresets::Has("t/a"));
}

}  // namespace
}  // namespace engine
