// Writing a plain record's JSON text straight into a string the caller keeps (see RecordJson.h
// for how a record lists its fields). The record is saved after every change in play, so the
// text is written in one pass with no intermediate document: once the string has grown to the
// record's size, a save allocates nothing.
//
// The text is exactly what the JSON library's own dump of the record's document gives, byte for
// byte (stored saves are compared and read by it): "key": value with four-space indents, or
// "key":value compact; numbers in its shortest round-trip form (100.0, 1e+15, null for a
// non-finite one); strings with its escapes, and invalid UTF-8 replaced by U+FFFD.
#pragma once

#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <vector>

#include "game/data/RecordJson.h"

namespace game {

namespace recordjson {

void AppendInteger(std::string& out, long long value);
void AppendDouble(std::string& out, double value);
// A float goes out as its shortest decimal form (0.99, not 0.9900000095367432).
void AppendFloat(std::string& out, float value);
// The quoted, escaped string.
void AppendString(std::string& out, std::string_view text);

class TextWriter {
  public:
    TextWriter(std::string& out, JsonLayout layout) : out_(out), indented_(layout == JsonLayout::Indented) {}

    void Write(int v) { AppendInteger(out_, v); }
    void Write(double v) { AppendDouble(out_, v); }
    void Write(float v) { AppendFloat(out_, v); }
    void Write(const std::string& v) { AppendString(out_, v); }
    // A kind held as an enum is written as its number.
    template <class E>
    requires std::is_enum_v<E>
    void Write(E v) {
        AppendInteger(out_, static_cast<long long>(static_cast<std::underlying_type_t<E>>(v)));
    }

    template <class T>
    void Write(const std::vector<T>& list) {
        if (list.empty()) {
            out_ += "[]";
            return;
        }
        out_ += '[';
        ++depth_;
        for (size_t i = 0; i < list.size(); ++i) {
            if (i > 0) out_ += ',';
            BreakLine();
            Write(list[i]);
        }
        --depth_;
        BreakLine();
        out_ += ']';
    }

    template <Record T>
    void Write(const T& record) {
        out_ += '{';
        ++depth_;
        bool first = true;
        std::apply(
            [&](const auto&... field) {
                auto one = [&](const auto& f) {
                    if (!first) out_ += ',';
                    first = false;
                    BreakLine();
                    AppendString(out_, f.name);
                    out_ += indented_ ? ": " : ":";
                    Write(record.*(f.member));
                };
                (one(field), ...);
            },
            T::Fields());
        --depth_;
        BreakLine();
        out_ += '}';
    }

  private:
    void BreakLine() {
        if (!indented_) return;
        out_ += '\n';
        out_.append(static_cast<size_t>(depth_) * 4, ' ');
    }

    std::string& out_;
    bool indented_;
    int depth_ = 0;
};

}  // namespace recordjson

// Replaces out with the record's JSON text, fields in declared order, keeping out's storage.
template <recordjson::Record T>
void WriteJsonText(const T& record, JsonLayout layout, std::string& out) {
    static_assert(std::tuple_size_v<decltype(T::Fields())> > 0, "a record lists at least one field");
    out.clear();
    recordjson::TextWriter(out, layout).Write(record);
}

}  // namespace game
