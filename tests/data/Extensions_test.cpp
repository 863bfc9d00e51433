/*
 * Tests the text helpers: markup tags turned into rich text, numbers written with their sign, and
 * comma-separated lists read as integers. The markup tests go through each kind of tag alone and
 * then through the full decoding, where the order of the passes decides the result. Most cases are
 * pairs of input and expected text run in a loop, with the input shown on failure.
 */
#include "data/Extensions.h"

#include <gtest/gtest.h>

#include <climits>

#include "data/GameTables.h"
#include "data/SmallTables.h"

namespace com::ostrune::fennicrest {
namespace {

struct DecodeCase {
    const char* input;
    const char* expected;
};

class MarkupTest : public ::testing::Test {
  protected:
    // Fills a table object of the test's own, so the decoders that take tables are tested apart
    // from the shared instance.
    void SetUp() override { tables.LoadFromStrings(testing::SmallTables()); }
    GameTables tables;
};

// The number is read leniently, so " +2 " and "02" both mean style 2. A tag that cannot be read
// cuts the text from there on. Spans do not nest: the first closing tag ends the outer span, and
// the inner tags stay as plain text.
TEST_F(MarkupTest, StyleTags) {
    const DecodeCase cases[] = {
        {"plain <text> = here", "plain <text> = here"},
        {"<s=2>hello</s>", "<style=\"red\">hello</style>"},
        {"a<s=1>b</s>c<s=3>d</s>e<s=4>f</s>",
         "a<style=\"yellow\">b</style>c<style=\"blue\">d</style>e"
         "<style=\"gray\">f</style>"},
        {"<s= +2 >x</s>", "<style=\"red\">x</style>"},
        {"<s=02>x</s>", "<style=\"red\">x</style>"},
        {"keep <s=1>open", "keep <style=\"yellow\">"},  // no closing: the span stays open
        {"cut <s=1 here", "cut "},                      // no ">": cut before the tag
        {"cut <s=>x</s> rest", "cut "},                 // empty number
        {"cut <s=a>x</s> rest", "cut "},                // not a number
        {"<s=1><s=2>in</s>out</s>", "<style=\"yellow\"><s=2>in</style>out</s>"},
        {"<s=9>odd</s> end", "odd end"},  // unknown style: the text stays, unstyled
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Extensions::DecodeColorString(c.input), c.expected) << c.input;
    }
}

// Each sprite gets a space in front of it. The id is parsed and written out again, which is why
// 01001 loses its zero, and a number that fails to parse drops the tag and everything after it.
TEST_F(MarkupTest, SymbolTags) {
    const DecodeCase cases[] = {
        {"no tags", "no tags"},
        {"<symbol=1001>", " <sprite name=\"1001\">"},
        {"<symbol=01001>", " <sprite name=\"1001\">"},
        {"a<symbol=1>b<symbol=2>c", "a <sprite name=\"1\">b <sprite name=\"2\">c"},
        {"before <symbol=1001", "before "},
        {"x<symbol=10a1>y", "x"},
        {"x<symbol=99999999999>y", "x"},  // beyond 32 bits
    };
    for (const auto& c : cases) EXPECT_EQ(Extensions::DecodeSymbol(c.input), c.expected) << c.input;
}

// A deck becomes the sprites of its symbols in order. A well-formed tag that yields nothing, such
// as deck 404 or rarity 7, vanishes while the text around it stays; only a broken tag cuts the
// rest.
TEST_F(MarkupTest, DeckAndRareTags) {
    EXPECT_EQ(Extensions::DecodeDeck("d:<deck=3>!", tables),
              "d: <sprite name=\"1001\"> <sprite name=\"1002\"> <sprite name=\"1003\">!");
    EXPECT_EQ(Extensions::DecodeDeck("[<deck=4>]", tables), "[]");
    EXPECT_EQ(Extensions::DecodeDeck("[<deck=404>]", tables), "[]");
    EXPECT_EQ(Extensions::DecodeRare("r<rare=1>.", tables), "r<s=4>普通</s>.");
    EXPECT_EQ(Extensions::DecodeRare("r<rare=7>.", tables), "r.");
    EXPECT_EQ(Extensions::DecodeRare("r<rare=1", tables), "r");
}

// Rarities are resolved after styles but before symbols, so a symbol tag inside a rarity name is
// still decoded.
TEST_F(MarkupTest, FullDecodingRunsStylesRaritiesSymbolsDecks) {
    const DecodeCase cases[] = {
        {"", ""},
        {"纯文本", "纯文本"},
        {"<s=1>金币</s><symbol=1001>", "<style=\"yellow\">金币</style> <sprite name=\"1001\">"},
        // A rarity name's symbol tag is rewritten by the later pass...
        {"<rare=2>", "稀有 <sprite name=\"1001\">"},
        // ...but its style tag is not, since styles went first.
        {"<rare=1>", "<s=4>普通</s>"},
        {"<deck=3><s=2>x</s>",
         " <sprite name=\"1001\"> <sprite name=\"1002\"> <sprite name=\"1003\">"
         "<style=\"red\">x</style>"},
        {"ok <symbol=1001> then <deck=3", "ok  <sprite name=\"1001\"> then "},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Extensions::DecodeSymbolString(c.input, tables), c.expected) << c.input;
    }
}

TEST_F(MarkupTest, SingleArgumentFormUsesTheGameTables) {
    GameTables::Instance().LoadFromStrings(testing::SmallTables());
    EXPECT_EQ(Extensions::DecodeSymbolString("<rare=2><deck=4>"), "稀有 <sprite name=\"1001\">");
    // With the shared tables empty the deck is unknown, so its tag disappears and "ab" remains.
    // Clearing also keeps the small tables from reaching later tests.
    GameTables::Instance().Clear();
    EXPECT_EQ(Extensions::DecodeSymbolString("a<deck=3>b"), "ab");
}

TEST(SignString, PlusForZeroAndAbove) {
    EXPECT_EQ(Extensions::ToSignString(0), "+0");
    EXPECT_EQ(Extensions::ToSignString(5), "+5");
    EXPECT_EQ(Extensions::ToSignString(-3), "-3");
    // The smallest int has no positive counterpart, so code that negates it before printing would
    // overflow.
    EXPECT_EQ(Extensions::ToSignString(INT_MIN), "-2147483648");
    EXPECT_EQ(Extensions::ToSignString(int64_t{9000000000}), "+9000000000");
    EXPECT_EQ(Extensions::ToSignString(int64_t{-9000000000}), "-9000000000");
}

// Pieces are trimmed and judged one by one: an empty, malformed or out-of-range piece is skipped
// and reading goes on. So "1,x,2,3y,4 5" gives 1 and 2, and 2147483648, one above the int maximum,
// is left out between two valid limits.
TEST(IntArray, CommaSeparatedIntegers) {
    struct Case {
        const char* input;
        std::vector<int> expected;
    };
    const Case cases[] = {
        {"", {}},
        {" \t ", {}},
        {"1001", {1001}},
        {"1,2,3", {1, 2, 3}},
        {"1,,2,", {1, 2}},
        {",", {}},
        {" 1 , -2 ,+3", {1, -2, 3}},
        {"1,x,2,3y,4 5", {1, 2}},
        {"2147483647,2147483648,-2147483648", {2147483647, -2147483648}},
        {"+-1,--1,+,-,1", {1}},
    };
    for (const auto& c : cases) EXPECT_EQ(Extensions::ToIntArray(c.input), c.expected) << c.input;
}

}  // namespace
}  // namespace com::ostrune::fennicrest
