/*
 * Breaks styled text into lines and places every character and sprite in a rectangle whose y axis
 * points up. LayoutText first measures all elements, then chooses the line ranges, and only then
 * assigns boxes and drawing runs, because alignment needs the finished line widths and block
 * height. Boxes keep the index of their element through all of this, which is what HitTest
 * returns. LayoutTextToFit repeats the whole process at smaller font sizes while the result
 * overflows.
 */
#include "engine/ui/TextLayout.h"

#include <algorithm>
#include <limits>

#include "engine/Sprites.h"
#include "engine/ui/TextMeasurer.h"
#include "engine/ui/Utf8.h"

namespace com::ostrune::fennicrest {

bool IsWideChar(char32_t c) {
    return (c >= 0x1100 && c <= 0x115F) ||  // Hangul Jamo
           (c >= 0x2E80 && c <= 0x303E) ||  // CJK radicals, punctuation
           (c >= 0x3041 && c <= 0x33FF) ||  // kana, CJK symbols
           (c >= 0x3400 && c <= 0x4DBF) ||  // CJK extension A
           (c >= 0x4E00 && c <= 0x9FFF) ||  // CJK unified ideographs
           (c >= 0xA000 && c <= 0xA4CF) ||  // Yi
           (c >= 0xAC00 && c <= 0xD7A3) ||  // Hangul syllables
           (c >= 0xF900 && c <= 0xFAFF) ||  // CJK compatibility
           (c >= 0xFE30 && c <= 0xFE4F) ||  // CJK compatibility forms
           (c >= 0xFF00 && c <= 0xFF60) ||  // full-width forms
           (c >= 0xFFE0 && c <= 0xFFE6) ||  // full-width signs
           (c >= 0x20000 && c <= 0x3FFFD);  // CJK extensions B and later
}

namespace {

bool IsSpace(char32_t c) {
    return c == ' ' || c == '\t' || c == 0x3000;
}

// Never at the start of a line.
bool IsClosing(char32_t c) {
    switch (c) {
        case U',':
        case U'.':
        case U'!':
        case U'?':
        case U';':
        case U':':
        case U')':
        case U']':
        case U'}':
        case U'%':
        case U'，':
        case U'。':
        case U'、':
        case U'！':
        case U'？':
        case U'；':
        case U'：':
        case U'）':
        case U'」':
        case U'』':
        case U'》':
        case U'〉':
        case U'】':
        case U'”':
        case U'’':
        case U'…':
        case U'～':
        case U'·':
            return true;
        default:
            return false;
    }
}

// Never at the end of a line.
bool IsOpening(char32_t c) {
    switch (c) {
        case U'(':
        case U'[':
        case U'{':
        case U'（':
        case U'「':
        case U'『':
        case U'《':
        case U'〈':
        case U'【':
        case U'“':
        case U'‘':
            return true;
        default:
            return false;
    }
}

bool IsBreakable(const TextElement& e) {
    return !e.sprite.empty() || IsWideChar(e.ch);
}

// May a line start at `cur`, after `prev`?
bool BreakBefore(const TextElement& prev, const TextElement& cur) {
    if (cur.sprite.empty() && IsSpace(cur.ch)) return false;
    if (cur.sprite.empty() && IsClosing(cur.ch)) return false;
    if (prev.sprite.empty() && IsOpening(prev.ch)) return false;
    if (prev.sprite.empty() && IsSpace(prev.ch)) return true;
    return IsBreakable(prev) || IsBreakable(cur);
}

// Inside a group of pictures ("<deck=N>": pictures with spaces between them)? A group stands
// for one word and stays on one line.
bool InPictureGroup(const std::vector<TextElement>& elements, std::size_t at) {
    if (elements[at].sprite.empty()) return false;
    // Walks back over the spaces before this picture. For picture, space, picture, at is 2 and k
    // stops at 1 with a picture before it, so the group holds. Pictures that touch, with no space
    // between, are not a group and may be parted.
    std::size_t k = at;
    while (k > 0 && elements[k - 1].sprite.empty() && IsSpace(elements[k - 1].ch)) --k;
    return k > 0 && k < at && !elements[k - 1].sprite.empty();
}

struct Line {
    std::size_t begin, end;  // elements [begin, end), the line break excluded
    float width;             // without trailing spaces
};

}  // namespace

int TextLayout::HitTest(Vec2 local) const {
    // Edges are inclusive, so on a border shared by two boxes the earlier element wins.
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        const Box& b = boxes[i];
        if (b.visible && local.x >= b.x && local.x <= b.x + b.w && local.y >= b.y &&
            local.y <= b.y + b.h) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

TextLayout LayoutText(const ParsedText& text, const LayoutParams& params,
                      const ITextMeasurer& measurer) {
    const auto& elements = text.elements;
    const std::size_t n = elements.size();
    const float fontSize = params.fontSize;
    const float lineHeight = measurer.LineHeight(fontSize);
    const float spriteHeight = measurer.SpriteHeight(fontSize);

    // Measured once up front, since wrapping can go over the same elements again.
    std::vector<float> advance(n);
    for (std::size_t i = 0; i < n; ++i) {
        const auto& e = elements[i];
        if (!e.sprite.empty()) {
            const Vec2 px = SpriteSheet::Instance().PixelSize(e.sprite);
            // A sprite without a usable size is laid out as a square.
            const float aspect = px.x > 0 && px.y > 0 ? px.x / px.y : 1.0f;
            advance[i] = spriteHeight * aspect;
        } else {
            advance[i] = measurer.Advance(e.ch, fontSize, e.bold);
        }
    }

    // An infinite width means the overflow test below never fires, leaving line breaks in the text
    // as the only ones. A negative rect width counts as zero.
    const float maxWidth =
        params.wrap ? std::max(params.rect.w, 0.0f) : std::numeric_limits<float>::infinity();
    std::vector<Line> lines;
    std::size_t lineStart = 0;
    std::size_t lastBreak = 0;  // 0: no break opportunity on this line yet
    float x = 0;
    std::size_t i = 0;
    // Trailing spaces are left out of the width, so centred and right-aligned lines go by what is
    // visible. They stay in the element range and still get boxes.
    auto endLine = [&](std::size_t end) {
        std::size_t visibleEnd = end;
        while (visibleEnd > lineStart && elements[visibleEnd - 1].sprite.empty() &&
               IsSpace(elements[visibleEnd - 1].ch)) {
            --visibleEnd;
        }
        float width = 0;
        for (std::size_t k = lineStart; k < visibleEnd; ++k) width += advance[k];
        lines.push_back({lineStart, end, width});
    };
    while (i < n) {
        const auto& e = elements[i];
        if (e.sprite.empty() && e.ch == '\n') {
            endLine(i);
            lineStart = i + 1;
            lastBreak = 0;
            x = 0;
            ++i;
            continue;
        }
        if (i > lineStart && BreakBefore(elements[i - 1], e) && !InPictureGroup(elements, i))
            lastBreak = i;
        const bool space = e.sprite.empty() && IsSpace(e.ch);
        // A line takes at least one element however narrow the rect is, which keeps the loop
        // moving forward, and spaces may hang over the edge. With advances of 10 and a width of
        // 35, "ab cd" overflows at c (30 + 10), so the line ends at the break before c with a
        // width of 20.
        if (x + advance[i] > maxWidth && i > lineStart && !space) {
            // With no break opportunity on the line, the word is cut right before the element that
            // overflows.
            const std::size_t at = lastBreak > lineStart ? lastBreak : i;
            endLine(at);
            lineStart = at;
            lastBreak = 0;
            x = 0;
            i = at;  // lay the carried-over part out again on the new line
            continue;
        }
        x += advance[i];
        ++i;
    }
    // Closes the last line even when it is empty, so an empty text has one line and a final line
    // break adds another.
    endLine(n);

    TextLayout out;
    out.boxes.resize(n);
    out.lines = static_cast<int>(lines.size());
    const float blockHeight = lineHeight * lines.size();
    float widest = 0;
    for (const auto& line : lines) widest = std::max(widest, line.width);
    out.size = {widest, blockHeight};

    const LocalRect& r = params.rect;
    // The top of the block, from which lines go down. In a rect 100 high at y 0, a block 40 high
    // starts at 100, at 70 when centred and at 40 at the bottom.
    float top = r.y + r.h;
    if (params.valign == TextVAlign::Middle) top = r.y + r.h / 2 + blockHeight / 2;
    if (params.valign == TextVAlign::Bottom) top = r.y + blockHeight;

    for (std::size_t li = 0; li < lines.size(); ++li) {
        const Line& line = lines[li];
        const float lineTop = top - lineHeight * li;
        float lineX = r.x;
        // A line wider than the rect sticks out equally on both sides when centred, and on the
        // left when right-aligned.
        if (params.align == TextAlign::Center) lineX = r.x + (r.w - line.width) / 2;
        if (params.align == TextAlign::Right) lineX = r.x + r.w - line.width;
        float cx = lineX;
        // Points at the newest run only and is set again after every push_back, so growth of the
        // vector does not leave it dangling. Starting at null gives each line its own runs.
        TextLayout::Run* run = nullptr;
        for (std::size_t k = line.begin; k < line.end; ++k) {
            const auto& e = elements[k];
            auto& box = out.boxes[k];
            box.line = static_cast<int>(li);
            box.x = cx;
            box.w = advance[k];
            if (!e.sprite.empty()) {
                box.h = spriteHeight;
                box.y = lineTop - lineHeight + (lineHeight - spriteHeight) / 2;
                box.visible = true;
                out.sprites.push_back(static_cast<int>(k));
                // Ends the run, so text after the picture starts a new one at its own x.
                run = nullptr;
            } else {
                box.h = lineHeight;
                box.y = lineTop - lineHeight;
                box.visible = !IsSpace(e.ch);
                // Only colour and bold split a run; a change of link alone does not, as links
                // matter to elements and not to drawing.
                if (!run || !(run->color == e.color) || run->bold != e.bold) {
                    out.runs.push_back({});
                    run = &out.runs.back();
                    run->x = cx;
                    run->top = lineTop;
                    run->lineHeight = lineHeight;
                    run->fontSize = fontSize;
                    run->color = e.color;
                    run->bold = e.bold;
                }
                AppendUtf8(run->utf8, e.ch);
                // Spaces count in the run's width, so it spans exactly the advances by which the
                // next run is placed.
                run->width += advance[k];
            }
            cx += advance[k];
        }
        // The line break itself (if any) sits at the line's end, invisible.
        if (line.end < n && elements[line.end].sprite.empty() && elements[line.end].ch == '\n') {
            auto& box = out.boxes[line.end];
            box = {cx, lineTop - lineHeight, 0, lineHeight, static_cast<int>(li), false};
        }
    }
    // Runs of spaces alone draw nothing.
    std::erase_if(out.runs, [](const TextLayout::Run& run) {
        return run.utf8.find_first_not_of(" \t") == std::string::npos;
    });
    return out;
}

TextLayout LayoutTextToFit(const ParsedText& text, const LayoutParams& params,
                           const ITextMeasurer& measurer, float minFontSize) {
    TextLayout laid = LayoutText(text, params, measurer);
    if (minFontSize <= 0) return laid;
    // A wrapped text overflows below its box; a one-line label only past its sides (its line
    // may be taller than its rect by design).
    const auto overflows = [&params](const TextLayout& l) {
        // Half a unit of slack keeps a tiny overshoot from costing a whole font size.
        return params.wrap ? l.size.y > params.rect.h + 0.5f : l.size.x > params.rect.w + 0.5f;
    };
    // Tests the next size before using it, so the result never drops below the minimum by
    // shrinking: from 32 with a minimum of 29.5 it tries 31 and 30, then stops. Text that still
    // overflows there is returned as it is.
    for (LayoutParams smaller = params; overflows(laid) && smaller.fontSize - 1 >= minFontSize;) {
        smaller.fontSize -= 1;
        laid = LayoutText(text, smaller, measurer);
    }
    return laid;
}

}  // namespace com::ostrune::fennicrest
