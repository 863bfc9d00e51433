/*
 * Checks how the reader cuts JSON text into a flat list of tokens and how it treats text that is
 * not well-formed. The text is cut when the reader is constructed, so malformed input throws
 * there, unless the caller asks to keep the tokens before the damage. Read then steps through the
 * list, while Peek and AtEnd tell whether more follows. The last test runs the reader with and
 * without its shortcut over the same texts and demands the same tokens, values and error messages
 * from both.
 */
#include "save/JsonTokenReader.h"

#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "save/JsonStreamError.h"
#include "support/SourceTree.h"

namespace com::ostrune::fennicrest {
namespace {

using Kind = JsonTokenReader::TokenKind;

// Reads the tokens that are left, so the reader is used up afterwards. On a damaged reader it
// stops after the last good token and does not throw.
std::vector<Kind> KindsOf(JsonTokenReader& reader) {
    std::vector<Kind> kinds;
    while (!reader.AtEnd()) kinds.push_back(reader.Read().Kind);
    return kinds;
}

// Commas, colons and spaces leave no tokens of their own. Property names have their own kind,
// apart from strings.
TEST(JsonTokenReader, FlattensNestedText) {
    JsonTokenReader reader(R"( {"a":[1,2.5,"x\n",true,null,{}],"b":false} )");
    EXPECT_EQ(KindsOf(reader),
              (std::vector<Kind>{Kind::StartObject, Kind::PropertyName, Kind::StartArray,
                                 Kind::Integer, Kind::Float, Kind::String, Kind::Boolean,
                                 Kind::Null, Kind::StartObject, Kind::EndObject, Kind::EndArray,
                                 Kind::PropertyName, Kind::Boolean, Kind::EndObject}));
}

TEST(JsonTokenReader, KeepsTokenValues) {
    JsonTokenReader reader(R"({"a":[-1,2.5,"x\n",true]})");
    // Steps over the opening brace; the bare Read after the property name does the same for the
    // opening bracket.
    reader.Read();
    EXPECT_EQ(reader.Read().Text, "a");
    reader.Read();
    EXPECT_EQ(reader.Read().IntValue, -1);
    EXPECT_EQ(reader.Read().FloatValue, 2.5);
    EXPECT_EQ(reader.Read().Text, "x\n");
    EXPECT_TRUE(reader.Read().BoolValue);
}

// The spelling decides, not the value: a fraction or an exponent makes a Float, so 12.0 and 1e3
// are Floats although they are whole numbers. Integers cover the full signed 64-bit range.
TEST(JsonTokenReader, ClassifiesNumbersByTheirText) {
    struct Case {
        const char* text;
        Kind kind;
        int64_t integer;
        double real;
    };
    const Case cases[] = {
        {"0", Kind::Integer, 0, 0},
        {"-7", Kind::Integer, -7, 0},
        {"2147483648", Kind::Integer, 2147483648LL, 0},
        {"9223372036854775807", Kind::Integer, std::numeric_limits<int64_t>::max(), 0},
        {"-9223372036854775808", Kind::Integer, std::numeric_limits<int64_t>::min(), 0},
        {"12.0", Kind::Float, 0, 12.0},
        {"1e3", Kind::Float, 0, 1000.0},
        {"1E+20", Kind::Float, 0, 1e20},
        {"-0.0", Kind::Float, 0, -0.0},
        {"5E-1", Kind::Float, 0, 0.5},
    };
    for (const auto& c : cases) {
        JsonTokenReader reader(c.text);
        const auto& t = reader.Read();
        EXPECT_EQ(t.Kind, c.kind) << c.text;
        if (c.kind == Kind::Integer) {
            EXPECT_EQ(t.IntValue, c.integer) << c.text;
        } else {
            // This comparison treats -0.0 and 0.0 as equal. The sign of zero is compared in the
            // shortcut test, through the hexadecimal output of Cut.
            EXPECT_EQ(t.FloatValue, c.real) << c.text;
        }
    }
}

TEST(JsonTokenReader, SkipsLeadingByteOrderMark) {
    JsonTokenReader reader("\xEF\xBB\xBF{\"ver\":10}");
    EXPECT_EQ(KindsOf(reader), (std::vector<Kind>{Kind::StartObject, Kind::PropertyName,
                                                  Kind::Integer, Kind::EndObject}));
}

TEST(JsonTokenReader, RefusesMalformedText) {
    // Besides broken syntax, the list has numbers just outside the range: one above the largest
    // and one below the smallest 64-bit integer, 2 to the power of 64, and an exponent too large
    // for a double.
    const char* cases[] = {
        "",
        "\xEF\xBB\xBF",
        "{",
        R"({"a":})",
        R"({"a" 1})",
        "[1,]",
        "[1] 2",
        "[01]",
        "NaN",
        "'x'",
        "\"bad\xff\"",
        "\"raw\nnewline\"",
        "9223372036854775808",
        "-9223372036854775809",
        "18446744073709551616",
        "1e999",
    };
    for (const char* text : cases) {
        EXPECT_THROW(JsonTokenReader reader(text), JsonStreamError) << text;
    }
}

// At the end Peek answers with a null pointer, while Read throws. A caller that is not sure
// whether more follows has to ask first.
TEST(JsonTokenReader, ReadingPastTheEndRaises) {
    JsonTokenReader reader("[]");
    reader.Read();
    ASSERT_NE(reader.Peek(), nullptr);
    reader.Read();
    EXPECT_EQ(reader.Peek(), nullptr);
    EXPECT_THROW(reader.Read(), JsonStreamError);
}

// 64 levels are still accepted. The very deep text must end in an ordinary exception; a parser
// that recursed without a limit could run out of stack on it.
TEST(JsonTokenReader, RefusesNestingPastTheLimit) {
    auto nested = [](int depth) { return std::string(depth, '[') + std::string(depth, ']'); };
    EXPECT_NO_THROW(JsonTokenReader(nested(64)));
    try {
        JsonTokenReader reader(nested(100000));
        FAIL() << "deep text accepted";
    } catch (const JsonStreamError& e) {
        EXPECT_NE(std::string(e.what()).find("nested deeper than 64"), std::string::npos);
    }
}

TEST(JsonTokenReader, KeepsTheTokensBeforeDamageWhenAsked) {
    // The text ends after a comma inside an open array. The six tokens before that point stay
    // readable, and the root counts as incomplete because neither the array nor the object was
    // closed.
    JsonTokenReader reader(R"({"a":1,"b":[2,)", JsonTokenReader::Damage::KeepPrefix);
    EXPECT_TRUE(reader.Damaged());
    EXPECT_FALSE(reader.RootComplete());
    EXPECT_EQ(KindsOf(reader),
              (std::vector<Kind>{Kind::StartObject, Kind::PropertyName, Kind::Integer,
                                 Kind::PropertyName, Kind::StartArray, Kind::Integer}));
    // Past the good tokens the damage is what is reported.
    try {
        reader.Read();
        FAIL() << "read past the damage";
    } catch (const JsonStreamError& e) {
        EXPECT_NE(std::string(e.what()).find("malformed save text"), std::string::npos);
    }
}

// In both damage tests Damaged is true, and RootComplete tells them apart: here the object was
// closed before the stray characters. Without KeepPrefix the same text is refused outright.
TEST(JsonTokenReader, TellsTrailingDamageFromDamageInside) {
    JsonTokenReader trailing(R"({"a":1}xx)", JsonTokenReader::Damage::KeepPrefix);
    EXPECT_TRUE(trailing.Damaged());
    EXPECT_TRUE(trailing.RootComplete());
    JsonTokenReader whole(R"({"a":1})", JsonTokenReader::Damage::KeepPrefix);
    EXPECT_FALSE(whole.Damaged());
    EXPECT_THROW(JsonTokenReader(R"({"a":1}xx)"), JsonStreamError);
}

}  // namespace
}  // namespace com::ostrune::fennicrest

namespace com::ostrune::fennicrest {
namespace {

// What a reader made of a text, in full, for comparing the two ways of cutting it.
std::string Cut(const std::string& text, bool shortcut) {
    JsonTokenReader::PlainShortcut = shortcut;
    std::ostringstream out;
    try {
        JsonTokenReader r(text, JsonTokenReader::Damage::KeepPrefix);
        out << "damage=" << r.DamageMessage() << " root=" << r.RootComplete() << "\n";
        for (size_t i = 0; i < r.Count(); ++i) {
            const auto& t = r.At(i);
            out << static_cast<int>(t.Kind) << " " << t.IntValue << " ";
            // Hexadecimal output shows a double exactly. Values that differ only in the last bit,
            // or only in the sign of zero, give different text.
            out << std::hexfloat << t.FloatValue << std::defaultfloat << " " << t.BoolValue << " ["
                << t.Text << "]\n";
        }
    } catch (const std::exception& e) {
        out << "threw " << e.what();
    }
    JsonTokenReader::PlainShortcut = true;
    return out.str();
}

TEST(JsonTokenReaderShortcut, CutsEveryTextAsTheGeneralParserDoes) {
    // Gathers texts where two parsers are most likely to disagree: odd spacing, numbers at and
    // past their limits, half-written numbers, escapes, bytes that are not UTF-8, and text after
    // the root.
    std::vector<std::string> texts = {
        R"({"a":[1,2.5,"x",true,null,{}],"b":false})",
        " \t\r\n{ \"a\" : [ 1 , -0 , 0.0 , -0.0 , 1e3 , 1E-3 , 2.5e+10 ] }\n ",
        R"({"k":{},"l":[],"m":[[]],"n":[{}]})",
        R"([1,2,3])",
        R"({"a":9223372036854775807,"b":-9223372036854775808})",
        R"({"a":9223372036854775808})",
        R"({"a":18446744073709551616})",
        R"({"a":1e400,"b":-1e400,"c":1e-400,"d":4.9e-324,"e":0.1})",
        R"({"a":01})",
        R"({"a":1.})",
        R"({"a":.5})",
        R"({"a":-})",
        R"({"a":1e})",
        R"({"a":1,})",
        R"({"a":1}x)",
        R"({"a":1} {"b":2})",
        R"({"a":1)",
        R"({"a")",
        R"({"a":tru})",
        R"({"a":"\n\u00e9"})",
        "{\"a\":\"\xE4\xB8\xAD\"}",
        "{\"a\":\"\xFF\"}",
        "{\"a\":\"tab\there\"}",
        R"({"a":[1 2]})",
        R"({"a" 1})",
        R"({1:2})",
        R"([1,2]])",
        R"(})",
        "",
        "   ",
        "42",
        R"("text")",
        "null",
        "\xEF\xBB\xBF{\"a\":1}",
        R"({"NaN":"NaN","x":"Infinity"})",
    };
    auto nested = [](int depth) { return std::string(depth, '[') + std::string(depth, ']'); };
    // One text exactly at the nesting limit and one a single level past it, so both ways must draw
    // the line in the same place.
    texts.push_back(nested(64));
    texts.push_back(nested(65));
    namespace fs = std::filesystem;
    for (const auto& e :
         fs::directory_iterator(testing::SourceTree() / "fuzz" / "corpus" / "archive")) {
        std::ifstream in(e.path(), std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        texts.push_back(s.str());
    }
    // The list above has 35 texts and nesting adds 2, so at least 24 must come from the corpus
    // folder. An empty or wrong folder fails here instead of quietly testing less.
    ASSERT_GT(texts.size(), 60u);
    for (const auto& text : texts)
        EXPECT_EQ(Cut(text, true), Cut(text, false)) << text.substr(0, 200);
}

}  // namespace
}  // namespace com::ostrune::fennicrest
