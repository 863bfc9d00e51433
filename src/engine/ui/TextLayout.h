#pragma once
#include <string>
#include <vector>

#include "engine/ui/UiTypes.h"

namespace com::ostrune::fennicrest {

class ITextMeasurer;

// A rect in a node's own coordinates (origin at its pivot, y up).
struct LocalRect {
    float x = 0, y = 0, w = 0, h = 0;
    bool operator==(const LocalRect&) const = default;
};

// One character or inline sprite of a text, with its style.
struct TextElement {
    char32_t ch = 0;     // 0 for an inline sprite
    std::string sprite;  // the inline sprite's name
    Color color;
    bool bold = false;
    int link = -1;  // index into ParsedText::links
};

struct ParsedText {
    std::vector<TextElement> elements;
    std::vector<std::string> links;
};

struct LayoutParams {
    LocalRect rect;
    float fontSize = 32;
    bool wrap = false;
    TextAlign align = TextAlign::Left;
    TextVAlign valign = TextVAlign::Top;
    bool operator==(const LayoutParams&) const = default;
};

// Where every element of a text went, in the node's local coordinates, and the pieces the
// renderer draws: one run per line and style, inline sprites apart.
struct TextLayout {
    struct Box {
        float x = 0, y = 0, w = 0, h = 0;  // bottom-left and size
        int line = 0;
        bool visible = false;  // not white space, not a line break
    };
    struct Run {
        std::string utf8;
        float x = 0, top = 0;  // left edge and top of its line
        float width = 0, lineHeight = 0;
        float fontSize = 0;
        Color color;
        bool bold = false;
    };
    std::vector<Box> boxes;  // one per element
    std::vector<Run> runs;
    std::vector<int> sprites;  // element indices of inline sprites
    int lines = 0;
    Vec2 size;  // of the text block

    // The visible element whose box holds the point, -1 when none.
    int HitTest(Vec2 local) const;
};

// Lays `text` out: breaks between Chinese characters and sprites, at spaces in latin text,
// and at line breaks; a word wider than the line is cut where it must.
TextLayout LayoutText(const ParsedText& text, const LayoutParams& params,
                      const ITextMeasurer& measurer);
// The same, laid out again a point smaller at a time while it overflows its rect (a wrapped
// text below it, a one-line label past its sides), down to minFontSize (0: never smaller): texts
// that grow (counts, long descriptions) in fixed boxes.
TextLayout LayoutTextToFit(const ParsedText& text, const LayoutParams& params,
                           const ITextMeasurer& measurer, float minFontSize);

// East-Asian wide characters: each is a place to break a line.
bool IsWideChar(char32_t c);

}  // namespace com::ostrune::fennicrest
