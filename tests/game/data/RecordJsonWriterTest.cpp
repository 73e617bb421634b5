// The record writer gives exactly the JSON library's dump of the same document, in both layouts,
// for the values where the two could part: escapes, broken UTF-8, and numbers at the edges of
// their decimal forms.
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>
#include <tuple>
#include <vector>

#include "game/data/RecordJsonWriter.h"

namespace {

using Json = nlohmann::ordered_json;

// The values are not consecutive on purpose of the check: Runner must come out as 7, and a writer
// giving its position in the enum would differ.
enum class Kind { Walker = 1, Runner = 7 };

// A record inside a record: the writer has to follow its Fields in turn, and a list of these
// becomes a list of objects.
struct Inner {
    int id = 0;
    std::string label;
    static constexpr auto Fields() {
        return std::tuple{game::Field{"id", &Inner::id}, game::Field{"label", &Inner::label}};
    }
};

// One field for each sort of value the writer is tested on: string, double, float, int, enum, list
// of numbers and list of records.
struct Sample {
    std::string text;
    double number = 0;
    float single = 0;
    int count = 0;
    Kind kind = Kind::Walker;
    std::vector<int> counts;
    std::vector<Inner> inner;
    // The order here is the order of the output. Reference must add its keys in the same order,
    // since ordered_json keeps it and the comparison is of plain text.
    static constexpr auto Fields() {
        return std::tuple{game::Field{"text", &Sample::text},     game::Field{"number", &Sample::number},
                          game::Field{"single", &Sample::single}, game::Field{"count", &Sample::count},
                          game::Field{"kind", &Sample::kind},     game::Field{"counts", &Sample::counts},
                          game::Field{"inner", &Sample::inner}};
    }
};

// A float field is stored as its shortest decimal form, read back as a double.
Json SingleAsStored(float v) {
    if (!std::isfinite(v)) return v;  // the library writes null
    char buffer[32];
    // Without a precision, to_chars gives the shortest text that reads back as the same float.
    // 0.99f gives "0.99", while widening it straight to a double would print as
    // 0.9900000095367432.
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, v);
    return std::stod(std::string(buffer, end));
}

// The document the library itself would have built for the record.
Json Reference(const Sample& s) {
    // Started as an array explicitly, so that a record without inner entries gives [] and not
    // null.
    Json inner = Json::array();
    for (const Inner& i : s.inner) inner.push_back(Json{{"id", i.id}, {"label", i.label}});
    Json object = Json::object();
    object["text"] = s.text;
    object["number"] = s.number;
    object["single"] = SingleAsStored(s.single);
    object["count"] = s.count;
    object["kind"] = static_cast<int>(s.kind);
    object["counts"] = s.counts;
    object["inner"] = inner;
    return object;
}

void ExpectSameAsTheLibrary(const Sample& s, const std::string& what) {
    const Json reference = Reference(s);
    // By default dump throws on broken UTF-8; with this handler it puts the replacement character
    // there, which is the behaviour the writer is held to.
    const auto replace = nlohmann::json::error_handler_t::replace;
    // The string starts filled, and the compact call below gets it with the indented text still in
    // it. The writer must replace what is there; appending would fail both comparisons.
    std::string text = "left over from before";
    game::WriteJsonText(s, game::JsonLayout::Indented, text);
    EXPECT_EQ(text, reference.dump(4, ' ', false, replace)) << what;
    game::WriteJsonText(s, game::JsonLayout::Compact, text);
    // An indent of -1 makes the library write everything on one line without spaces.
    EXPECT_EQ(text, reference.dump(-1, ' ', false, replace)) << what;
}

TEST(RecordJsonWriter, StringsAreEscapedAndRepairedAsTheLibraryDoes) {
    const char* texts[] = {
        "",
        "plain",
        "菜鸟",
        "quote \" and backslash \\",
        "\b\f\n\r\t and \x01\x1f, then \x7f",
        "emoji \xf0\x9f\x98\x80",
        "lone \xff byte",
        "cut short \xe4\xb8",
        "overlong \xc0\xaf slash",
        "surrogate \xed\xa0\x80",
        "past the last code point \xf4\x90\x80\x80",
        "continuation alone \x80\x80 twice",
        "\xe4\xb8\xad\xe6\x96",
        "\xf0\x9f\x98",
    };
    for (const char* t : texts) {
        Sample s;
        s.text = t;
        // The same text goes into the nested record too, so escaping and repair are tested at both
        // depths.
        s.inner = {{1, t}};
        ExpectSameAsTheLibrary(s, t);
    }
}

TEST(RecordJsonWriter, NumbersTakeTheLibrarysShortestForms) {
    const double doubles[] = {0.0,
                              -0.0,
                              100.0,
                              0.1,
                              -20.5,
                              123456.75,
                              1e15,
                              1e16,
                              999999999999999.0,
                              1e-4,
                              1e-5,
                              1.0 / 3.0,
                              5e-324,
                              std::numeric_limits<double>::max(),
                              std::numeric_limits<double>::quiet_NaN(),
                              std::numeric_limits<double>::infinity(),
                              -std::numeric_limits<double>::infinity()};
    const float singles[] = {
        0.0f, 0.99f, -1.5f, 1e10f, 3.4e38f, 1e-30f, std::numeric_limits<float>::infinity()};
    const int counts[] = {0, -1, std::numeric_limits<int>::max(), std::numeric_limits<int>::min()};
    // The shorter lists are gone through in turn beside the doubles. Case 5 pairs 123456.75 with
    // 1e-30f, -1 and Runner, and 5 % 3 gives two entries in both lists; cases divisible by three
    // leave them empty.
    for (size_t i = 0; i < std::size(doubles); ++i) {
        Sample s;
        s.number = doubles[i];
        s.single = singles[i % std::size(singles)];
        s.count = counts[i % std::size(counts)];
        s.kind = i % 2 ? Kind::Runner : Kind::Walker;
        s.counts.assign(i % 3, static_cast<int>(i));
        s.inner.assign(i % 3, Inner{static_cast<int>(i), "x"});
        ExpectSameAsTheLibrary(s, "case " + std::to_string(i));
    }
}

}  // namespace
