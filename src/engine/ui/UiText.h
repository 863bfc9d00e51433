#pragma once
#include <string>

#include "engine/ui/TextLayoutCache.h"
#include "engine/ui/UiTypes.h"

namespace com::ostrune::fennicrest {

class ITextMeasurer;

// A plain label. Font size in logical units.
struct UiText {
    std::string text;
    float fontSize = 32;
    Color color{1, 1, 1, 1};
    TextAlign align = TextAlign::Center;
    bool wrap = false;
    TextVAlign valign = TextVAlign::Middle;
    bool bold = false;
    // A rim of this colour around the glyphs, for a label that must read on light and dark
    // grounds alike; none while transparent.
    Color outline{0, 0, 0, 0};
    // Above 0, a label that overflows its rect (past its sides; below it when it wraps) is drawn
    // smaller, down to this size.
    float minFontSize = 0;

    // The label laid out in its owner's local rect; recomputed only when an input changed.
    const TextLayout& Layout(const LocalRect& rect, const ITextMeasurer& measurer) const;

    // Engine internal: the last layout and what it was made from. Public (and last) so the
    // label stays an aggregate: UiText{"3", 20} and designated initialisers work.
    mutable TextLayoutCache layoutCache{};
};

}  // namespace com::ostrune::fennicrest
