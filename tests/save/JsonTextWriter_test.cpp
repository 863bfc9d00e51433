/*
 * Pins down the JSON text that JsonTextWriter puts out for numbers, strings and nested containers,
 * and which call orders it refuses. Two tables drive the number and string tests, and their
 * expected texts are also fed to JsonTokenReader, so a change of format that the reader cannot
 * take fails here too. The layout tests drive a writer through whole documents and compare the
 * string it fills.
 */
#include "save/JsonTextWriter.h"

#include <cfloat>
#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "save/JsonStreamError.h"
#include "save/JsonTokenReader.h"

namespace com::ostrune::fennicrest {
namespace {

struct DoubleCase {
    double value;
    const char* text;
};

// Up to 15 significant digits are kept, and the exponent form starts where plain digits would need
// more. 1e14 has 15 digits and stays plain, while 1e15 has 16 and becomes 1E+15. On the small side
// 0.0001 stays plain and 1e-5 becomes 1E-05. Whole numbers in plain form gain ".0" so that they
// read back as floats.
const DoubleCase kDoubleCases[] = {
    {12.0, "12.0"},
    {0.5, "0.5"},
    {1e20, "1E+20"},
    {1e-5, "1E-05"},
    {0.0001, "0.0001"},
    {1.5e-7, "1.5E-07"},
    {123456789012345.0, "123456789012345.0"},
    {1234567890123456.0, "1.23456789012346E+15"},
    {1e15, "1E+15"},
    {1e14, "100000000000000.0"},
    {-3.0, "-3.0"},
    {0.0, "0.0"},
    {-0.0, "-0.0"},
    {0.1 + 0.2, "0.3"},
    {1.0 / 3.0, "0.333333333333333"},
    {2.0 / 3.0, "0.666666666666667"},
    {-2.5e300, "-2.5E+300"},
    {4.9e-324, "4.94065645841247E-324"},
    // 15 digits would round past the largest double and fail to parse back.
    {DBL_MAX, "1.7976931348623157E+308"},
};

TEST(JsonTextWriterDouble, FormatsGeneralFormWithPointRule) {
    for (const auto& c : kDoubleCases) {
        EXPECT_EQ(JsonTextWriter::FormatDouble(c.value), c.text) << "value " << c.value;
    }
}

TEST(JsonTextWriterDouble, EveryFormReadsBackAsFloatToken) {
    for (const auto& c : kDoubleCases) {
        JsonTokenReader reader(JsonTextWriter::FormatDouble(c.value));
        const auto& t = reader.Read();
        ASSERT_EQ(t.Kind, JsonTokenReader::TokenKind::Float) << c.text;
        EXPECT_TRUE(std::isfinite(t.FloatValue)) << c.text;
        // Compares texts, not doubles, because 15 digits can lose the last bits. 0.1 + 0.2 is
        // written as 0.3, which reads back as a slightly different double but formats to 0.3
        // again.
        EXPECT_EQ(JsonTextWriter::FormatDouble(t.FloatValue), c.text) << "stable: " << c.text;
    }
}

// JSON has no literal for NaN or infinity, so these go out as quoted strings and the array stays
// parseable.
TEST(JsonTextWriterDouble, NonFiniteBecomeStrings) {
    std::string out;
    JsonTextWriter w(out);
    w.WriteStartArray();
    w.WriteDouble(std::numeric_limits<double>::quiet_NaN());
    w.WriteDouble(HUGE_VAL);
    w.WriteDouble(-HUGE_VAL);
    w.WriteEndArray();
    EXPECT_EQ(out, R"(["NaN","Infinity","-Infinity"])");
}

struct EscapeCase {
    std::string raw;
    std::string quoted;
    bool roundTrips;
};

// Control characters below 0x20 are escaped, but 0x7f, the slash and valid multi-byte UTF-8 pass
// through unchanged. In malformed input each bad byte becomes one U+FFFD (EF BF BD): the cut-off
// pair E4 B8 gives two, the encoded surrogate ED A0 80 gives three. Those rows have roundTrips
// false, since the original bytes are gone. The row with \0 passes a length of 3, as the string
// would otherwise end at the NUL.
TEST(JsonTextWriterString, EscapesAndKeepsUtf8) {
    const EscapeCase cases[] = {
        {"plain", R"("plain")", true},
        {"", R"("")", true},
        {"say \"hi\"", R"("say \"hi\"")", true},
        {"back\\slash/", R"("back\\slash/")", true},
        {"\n\r\t\b\f", R"("\n\r\t\b\f")", true},
        {std::string("\x01\x1f\0", 3), R"("\u0001\u001f\u0000")", true},
        {"\x7f", "\"\x7f\"", true},
        {"金币 €", "\"金币 €\"", true},
        {"\xF0\x9F\x8E\xB0", "\"\xF0\x9F\x8E\xB0\"", true},
        // Malformed UTF-8 would make the whole save unreadable.
        {"bad\xff", "\"bad\xEF\xBF\xBD\"", false},
        {"cut\xE4\xB8", "\"cut\xEF\xBF\xBD\xEF\xBF\xBD\"", false},
        {"\xED\xA0\x80", "\"\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\"", false},
        {"\xC0\xAF", "\"\xEF\xBF\xBD\xEF\xBF\xBD\"", false},
    };
    for (const auto& c : cases) {
        std::string quoted = JsonTextWriter::QuoteString(c.raw);
        EXPECT_EQ(quoted, c.quoted);
        JsonTokenReader reader(quoted);
        const auto& t = reader.Read();
        ASSERT_EQ(t.Kind, JsonTokenReader::TokenKind::String) << c.quoted;
        if (c.roundTrips) {
            EXPECT_EQ(t.Text, c.raw);
        }
    }
}

TEST(JsonTextWriterLayout, CompactWithCommasAndEscapedNames) {
    // Starts non-empty to show that the writer appends to the caller's string and leaves what is
    // already there.
    std::string out = "prefix:";
    JsonTextWriter w(out);
    w.WriteStartObject();
    w.WritePropertyName("a\"b");
    w.WriteInteger(-12);
    w.WritePropertyName("list");
    w.WriteStartArray();
    w.WriteBool(true);
    w.WriteNull();
    w.WriteStartObject();
    w.WriteEndObject();
    w.WriteStartArray();
    w.WriteEndArray();
    w.WriteEndArray();
    w.WritePropertyName("big");
    // The smallest int64_t has no positive counterpart, so a writer that negated the value before
    // printing its digits would overflow here.
    w.WriteInteger(std::numeric_limits<int64_t>::min());
    w.WriteEndObject();
    EXPECT_EQ(out, R"(prefix:{"a\"b":-12,"list":[true,null,{},[]],"big":-9223372036854775808})");
    EXPECT_EQ(w.Depth(), 0u);
}

TEST(JsonTextWriterLayout, TreeKeepsKeyOrderAndNumberKinds) {
    // ordered_json keeps insertion order, so "z" must come out before "a"; the plain json type
    // would sort the keys.
    nlohmann::ordered_json tree = nlohmann::ordered_json::object();
    tree["z"] = 3;
    tree["a"] = 3.0;
    // Becomes an array mixing an unsigned, a signed and a floating number. Number kinds must
    // survive as well: 3 above stays "3" while 3.0 is written "3.0".
    tree["m"] = {1u, -2, 0.25, nullptr, "s", false};
    tree["e"] = nlohmann::ordered_json::object();
    std::string out;
    JsonTextWriter w(out);
    w.WriteValue(tree);
    EXPECT_EQ(out, R"({"z":3,"a":3.0,"m":[1,-2,0.25,null,"s",false],"e":{}})");
}

TEST(JsonTextWriterLayout, MisplacedTokensAreRefused) {
    struct Case {
        const char* what;
        void (*act)(JsonTextWriter&);
    };
    // In each case the last call is the misplaced one, and the calls before it bring the writer
    // into the state where that token is not allowed.
    const Case cases[] = {
        {"value in object without name",
         [](JsonTextWriter& w) {
             w.WriteStartObject();
             w.WriteInteger(1);
         }},
        {"name inside array",
         [](JsonTextWriter& w) {
             w.WriteStartArray();
             w.WritePropertyName("x");
         }},
        {"name at top level", [](JsonTextWriter& w) { w.WritePropertyName("x"); }},
        {"two names in a row",
         [](JsonTextWriter& w) {
             w.WriteStartObject();
             w.WritePropertyName("x");
             w.WritePropertyName("y");
         }},
        {"end object after dangling name",
         [](JsonTextWriter& w) {
             w.WriteStartObject();
             w.WritePropertyName("x");
             w.WriteEndObject();
         }},
        {"end object closing an array",
         [](JsonTextWriter& w) {
             w.WriteStartArray();
             w.WriteEndObject();
         }},
        {"end array with nothing open", [](JsonTextWriter& w) { w.WriteEndArray(); }},
        {"second top-level value",
         [](JsonTextWriter& w) {
             w.WriteStartObject();
             w.WriteEndObject();
             w.WriteInteger(1);
         }},
    };
    for (const auto& c : cases) {
        // A fresh string and writer per case, so the state left by a refused token cannot affect
        // the next one.
        std::string out;
        JsonTextWriter w(out);
        EXPECT_THROW(c.act(w), JsonStreamError) << c.what;
    }
}

}  // namespace
}  // namespace com::ostrune::fennicrest
