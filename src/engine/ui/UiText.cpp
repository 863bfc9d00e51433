/*
 * Lays out a plain label and keeps the result in the label's own mutable cache, so repeated calls
 * with unchanged inputs cost only comparisons.
 */
#include "engine/ui/UiText.h"

#include "engine/ui/RichMarkup.h"
#include "engine/ui/TextMeasurer.h"

namespace com::ostrune::fennicrest {

const TextLayout& UiText::Layout(const LocalRect& rect, const ITextMeasurer& measurer) const {
    const LayoutParams params{rect, fontSize, wrap, align, valign};
    auto& c = layoutCache;
    // The measurer is compared by address. The outline is not compared, so changing only the rim
    // keeps the layout. A new field that affects layout must join both this test and the
    // assignments below.
    if (c.valid && c.measurer == &measurer && c.params == params && c.color == color &&
        c.bold == bold && c.source == text && c.minFontSize == minFontSize) {
        return *c.layout;
    }
    c.source = text;
    c.color = color;
    c.bold = bold;
    c.params = params;
    c.minFontSize = minFontSize;
    c.measurer = &measurer;
    c.parsed = std::make_shared<ParsedText>(ParsePlainText(text, color, bold));
    // A new object: a layout handed out before stays whole.
    c.layout =
        std::make_shared<TextLayout>(LayoutTextToFit(*c.parsed, params, measurer, minFontSize));
    c.valid = true;
    return *c.layout;
}

}  // namespace com::ostrune::fennicrest
