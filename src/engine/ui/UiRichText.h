#pragma once
#include <string>
#include <string_view>

#include "engine/ui/TextLayoutCache.h"
#include "engine/ui/UiTypes.h"

namespace com::ostrune::fennicrest {

class ITextMeasurer;

// A label with markup: <style="yellow|red|blue|gray">, <color=#RRGGBB[AA]>, <b>, <link="id">,
// <br> and inline sprites <sprite name="1001">. Always wraps to its owner's width.
//
// Layout: "rich": {"markup", "size", "color", "align", "valign", "minSize"}
struct UiRichText {
    std::string markup;
    float fontSize = 32;
    Color color{1, 1, 1, 1};
    TextAlign align = TextAlign::Left;
    TextVAlign valign = TextVAlign::Top;
    // Above 0, a text taller than its box is laid out again a point smaller at a time, down to
    // this size, until it fits (long descriptions in fixed cards).
    float minFontSize = 0;

    // Index of the visible character (or inline sprite) under a point in node-local logical
    // units; -1 when none. Uses the last layout made by the renderer (or the headless pass).
    int HitTest(Vec2 local) const;
    // What the element at an index is: its sprite name (empty for a character), its link id
    // (empty outside links), its character (0 for a sprite).
    std::string SpriteAt(int index) const;
    std::string LinkAt(int index) const;
    char32_t CharAt(int index) const;
    // Number of elements (characters and sprites) of the parsed markup.
    int ElementCount() const;

    const TextLayout& Layout(const LocalRect& rect, const ITextMeasurer& measurer) const;
    // The last layout, or nullptr before the first.
    const TextLayout* LastLayout() const;
    // The markup of the last layout, parsed; nullptr before the first.
    const ParsedText* LastParsed() const;

    // Engine internal: the last layout and what it was made from. Public (and last) so the
    // label stays an aggregate: UiText{"3", 20} and designated initialisers work.
    mutable TextLayoutCache layoutCache{};
};

}  // namespace com::ostrune::fennicrest
