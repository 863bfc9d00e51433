/*
 * Checks rich text from markup to placed lines. ParseRichText turns markup into a flat list of
 * elements, one per character or sprite, each carrying its own colour, weight and link; LayoutText
 * places them as boxes with the same indexes and joins equal neighbours into runs. The fixed-width
 * measurer makes positions plain arithmetic, with y counted upwards from the bottom of the box.
 * The last tests go through the labels, which pick a smaller font size when they are given a
 * minimum.
 */
#include <gtest/gtest.h>

#include "engine/ui/RichMarkup.h"
#include "engine/ui/TextLayout.h"
#include "engine/ui/TextMeasurer.h"
#include "engine/ui/UiRichText.h"
#include "engine/ui/UiText.h"

namespace com::ostrune::fennicrest {
namespace {

const Color White{1, 1, 1, 1};

TEST(RichMarkup, StylesColoursBoldSpritesAndLinks) {
    const auto parsed = ParseRichText(
        "普通<style=\"yellow\">金</style><color=#FF0000>红</color><b>粗</b>"
        "<sprite name=\"1001\"><link=\"a\">链</link>x",
        White);
    // Tags produce no elements of their own: seven characters and one sprite are left, at indexes
    // 0 to 7.
    ASSERT_EQ(parsed.elements.size(), 8u);
    const auto& e = parsed.elements;
    EXPECT_EQ(e[0].ch, U'普');
    EXPECT_EQ(e[1].color, White);
    EXPECT_EQ(e[2].color, RichStyles().at("yellow").color);
    EXPECT_EQ(e[3].color, (Color{1, 0, 0, 1}));
    EXPECT_FALSE(e[3].bold);
    EXPECT_TRUE(e[4].bold);
    EXPECT_EQ(e[5].ch, 0u);
    EXPECT_EQ(e[5].sprite, "1001");
    ASSERT_EQ(parsed.links.size(), 1u);
    // An element's link is an index into parsed.links, and -1 stands for no link.
    EXPECT_EQ(parsed.links[e[6].link], "a");
    EXPECT_EQ(e[7].link, -1) << "the link closed";
    EXPECT_EQ(e[7].color, White) << "every span closed";
}

TEST(RichMarkup, NestingClosesTheRightSpan) {
    const auto parsed =
        ParseRichText("<style=\"red\">a<color=#00FF00>b</style>c</color>d<style=gray>e", White);
    // Red opens first and green inside it. </style> takes red out from beneath green, so c stays
    // green; </color> then leaves nothing open and d is back to white.
    ASSERT_EQ(parsed.elements.size(), 5u);
    EXPECT_EQ(parsed.elements[0].color, RichStyles().at("red").color);
    EXPECT_EQ(parsed.elements[1].color, (Color{0, 1, 0, 1}));
    EXPECT_EQ(parsed.elements[2].color, (Color{0, 1, 0, 1})) << "</style> closed the style only";
    EXPECT_EQ(parsed.elements[3].color, White);
    EXPECT_EQ(parsed.elements[4].color, RichStyles().at("gray").color) << "unquoted, unclosed";
}

TEST(RichMarkup, WhatIsNotATagStaysText) {
    struct Case {
        const char* markup;
        int elements;
    };
    // A tag that is not understood counts by its characters: <unknown> is 9, which with a and b
    // makes 11, and <color=nonsense> is 16, which with x makes 17.
    const Case cases[] = {
        {"a<unknown>b", 11},               // kept literally
        {"1 < 2", 5},                      // no closing bracket
        {"<i>x</i><size=40>y</size>", 2},  // dropped tags
        {"a<br>b", 3},                     // a line break
        {"<color=nonsense>x", 17},         // a bad colour is not a tag
        {" <sprite name=\"1001\">", 2},    // the decoded symbol form: a space, a sprite
    };
    for (const auto& c : cases) {
        EXPECT_EQ(static_cast<int>(ParseRichText(c.markup, White).elements.size()), c.elements)
            << c.markup;
    }
}

class TextLayouts : public ::testing::Test {
  protected:
    // Font size 20: wide characters 20 across, others 10; lines 25 high.
    TextLayout Lay(std::string_view text, float width, TextAlign align = TextAlign::Left,
                   TextVAlign valign = TextVAlign::Top) {
        // The box is 100 high and lines are 25, so the first top-aligned line reaches from y 75 to
        // 100.
        LayoutParams params{{0, 0, width, 100}, 20, true, align, valign};
        return LayoutText(ParseRichText(text, White), params, _measurer);
    }
    FixedWidthMeasurer _measurer;
};

TEST_F(TextLayouts, ChineseBreaksBetweenAnyCharacters) {
    // Four characters of 20 fill the width of 80, so nine make lines of 4, 4 and 1, and three
    // lines of 25 are 75 high.
    const auto layout = Lay("一二三四五六七八九", 80);
    EXPECT_EQ(layout.lines, 3);
    EXPECT_EQ(layout.boxes[3].line, 0);
    EXPECT_EQ(layout.boxes[4].line, 1);
    EXPECT_FLOAT_EQ(layout.boxes[4].x, 0);
    EXPECT_EQ(layout.boxes[8].line, 2);
    EXPECT_FLOAT_EQ(layout.size.x, 80);
    EXPECT_FLOAT_EQ(layout.size.y, 75);
}

TEST_F(TextLayouts, LatinBreaksAtSpacesAndCutsOverlongWords) {
    // "hello world" takes 110 of the 120; adding " again" would make it 170, so the break falls at
    // the second space.
    const auto words = Lay("hello world again", 120);
    EXPECT_EQ(words.lines, 2);
    EXPECT_EQ(words.boxes[6].line, 0);   // 'w'
    EXPECT_EQ(words.boxes[12].line, 1);  // 'a' of again starts the line
    EXPECT_FLOAT_EQ(words.boxes[12].x, 0);

    // A word wider than the box is cut wherever the width runs out: twelve letters at five a line
    // give 5, 5 and 2.
    const auto word = Lay("abcdefghijkl", 50);
    EXPECT_EQ(word.lines, 3);
    EXPECT_EQ(word.boxes[5].line, 1);

    const auto mixed = Lay("中文abc def", 1000);
    EXPECT_EQ(mixed.lines, 1);
}

TEST_F(TextLayouts, ClosingPunctuationNeverStartsALine) {
    // Three wide characters fill the 60, which would put the comma first on the next line. Instead
    // 一二 stay above and 三，四 go below.
    const auto layout = Lay("一二三，四", 60);
    EXPECT_EQ(layout.lines, 2);
    EXPECT_EQ(layout.boxes[2].line, 1) << "三 goes down with its comma";
    EXPECT_EQ(layout.boxes[3].line, 1);
}

TEST_F(TextLayouts, LineBreaksAlignmentAndRuns) {
    // The line break keeps an element and a box of its own, so b is at index 2.
    const auto breaks = Lay("a\nb", 200);
    EXPECT_EQ(breaks.lines, 2);
    EXPECT_EQ(breaks.boxes[2].line, 1);

    // "ab" is 20 wide in 200: centred it starts at (200 - 20) / 2 = 90, right aligned at 180. In
    // the middle vertically its bottom is at (100 - 25) / 2 = 37.5.
    EXPECT_FLOAT_EQ(Lay("ab", 200, TextAlign::Center).boxes[0].x, 90);
    EXPECT_FLOAT_EQ(Lay("ab", 200, TextAlign::Right).boxes[0].x, 180);
    EXPECT_FLOAT_EQ(Lay("ab", 200).boxes[0].y, 75) << "top aligned: the first line's bottom";
    EXPECT_FLOAT_EQ(Lay("ab", 200, TextAlign::Left, TextVAlign::Middle).boxes[0].y, 37.5f);

    // A change of style starts a new run: ab, cd and e, the second one beginning after two
    // characters of 10.
    const auto runs = Lay("ab<style=\"red\">cd</style>e", 200);
    ASSERT_EQ(runs.runs.size(), 3u);
    EXPECT_EQ(runs.runs[1].utf8, "cd");
    EXPECT_FLOAT_EQ(runs.runs[1].x, 20);
}

// A deck's pictures stand for one word: the group moves down whole, at any width that holds it.
TEST_F(TextLayouts, AGroupOfPicturesNeverBreaksAcrossLines) {
    const std::string group =
        " <sprite name=\"7\"> <sprite name=\"8\"> <sprite name=\"9\">";  // as decoded
    const std::string text = "吃掉相邻的" + group + "，每吃掉一个" + group;
    const auto parsed = ParseRichText(text, White);
    for (float width = 120; width <= 400; width += 7) {
        const auto layout = Lay(text, width);
        // Spaces and pictures alternate within a group, so i and i + 2 are neighbouring pictures.
        // Adding 2 on the left keeps the unsigned comparison right for short lists too.
        for (std::size_t i = 0; i + 2 < parsed.elements.size(); ++i) {
            if (parsed.elements[i].sprite.empty() || parsed.elements[i + 2].sprite.empty())
                continue;
            EXPECT_EQ(layout.boxes[i].line, layout.boxes[i + 2].line)
                << "pictures " << i << " and " << i + 2 << " at width " << width;
        }
    }
    const auto narrow = Lay("一二三四" + group, 120);
    // Index 4 is the space before the group and 5 its first picture; that space must not push the
    // picture in from the left edge.
    EXPECT_EQ(narrow.boxes[5].line, 1) << "the whole group goes to the next line";
    EXPECT_FLOAT_EQ(narrow.boxes[5].x, 0);
}

TEST_F(TextLayouts, HitTestFindsCharactersAndSprites) {
    const auto layout = Lay("一 二<sprite name=\"9\">", 200);
    const auto parsed = ParseRichText("一 二<sprite name=\"9\">", White);
    // 一 covers x 0 to 20, the space 20 to 30, 二 30 to 50, and the sprite starts at 50. The only
    // line lies between y 75 and 100.
    EXPECT_EQ(layout.HitTest({10, 90}), 0);
    EXPECT_EQ(layout.HitTest({25, 90}), -1) << "spaces are not hit";
    EXPECT_EQ(layout.HitTest({35, 90}), 2);
    const int sprite = layout.HitTest({60, 88});
    ASSERT_EQ(sprite, 3);
    EXPECT_EQ(parsed.elements[sprite].sprite, "9");
    EXPECT_EQ(layout.HitTest({150, 90}), -1) << "past the end of the line";
    EXPECT_EQ(layout.HitTest({10, 10}), -1) << "below the text";
}

TEST_F(TextLayouts, ARichLabelWithAMinimumSizeShrinksUntilItFitsItsBox) {
    struct Case {
        float minSize;
        int chars;       // wide characters in a box 100 across and 50 high
        float laidSize;  // the size it is laid out at
    };
    const Case cases[] = {
        {0, 20, 20},   // no minimum: four lines of 25 run out of the box
        {12, 8, 20},   // fits at its own size: two lines
        {12, 20, 13},  // 13: seven a line, three lines of 16.25 (at 14 they take 52.5)
        {16, 20, 16},  // never below the minimum, even if it does not fit
    };
    // Line height is 1.25 times the font size. In the last case, size 16 puts six characters on a
    // line, so 20 need four lines of 20: 80 in a box of 50, and the minimum still holds.
    for (const auto& c : cases) {
        UiRichText label;
        label.fontSize = 20;
        label.minFontSize = c.minSize;
        for (int i = 0; i < c.chars; ++i) label.markup += "字";
        const TextLayout& laid = label.Layout({0, 0, 100, 50}, _measurer);
        EXPECT_FLOAT_EQ(laid.runs.front().fontSize, c.laidSize) << c.minSize << " " << c.chars;
    }
}

TEST_F(TextLayouts, APlainLabelWithAMinimumSizeShrinksToItsWidth) {
    // "12345": five narrow characters, 10 each at size 20, in a box 40 across.
    UiText label{"12345", 20};
    EXPECT_FLOAT_EQ(label.Layout({0, 0, 40, 50}, _measurer).size.x, 50) << "no minimum";
    // The width decides here: at 16 the five characters take 8 each and fill the 40 exactly, while
    // at 17 they would need 42.5.
    label.minFontSize = 10;
    const TextLayout& laid = label.Layout({0, 0, 40, 50}, _measurer);
    EXPECT_FLOAT_EQ(laid.runs.front().fontSize, 16);
    EXPECT_LE(laid.size.x, 40);
}

}  // namespace
}  // namespace com::ostrune::fennicrest
