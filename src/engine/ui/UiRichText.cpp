/*
 * Parses and lays out marked-up text, keeping both results in one cache that drawing and hit
 * testing share. Layout fills the cache, and the queries read only from it, giving null, -1, 0 or
 * an empty string before that. They describe the last layout, even if the markup has changed
 * since.
 */
#include "engine/ui/UiRichText.h"

#include "engine/ui/RichMarkup.h"
#include "engine/ui/TextMeasurer.h"

namespace com::ostrune::fennicrest {

// The returned reference holds until a later call has to lay out again.
const TextLayout& UiRichText::Layout(const LocalRect& rect, const ITextMeasurer& measurer) const {
    const LayoutParams params{rect, fontSize, true, align, valign};
    auto& c = layoutCache;
    // Parsing depends only on markup and base colour, so a new box or font size reuses the parsed
    // text.
    const bool sameText = c.parsed && c.source == markup && c.color == color;
    if (c.valid && sameText && c.measurer == &measurer && c.params == params &&
        c.minFontSize == minFontSize)
        return *c.layout;
    if (!sameText) {
        c.source = markup;
        c.color = color;
        c.parsed = std::make_shared<ParsedText>(ParseRichText(markup, color));
    }
    c.params = params;
    c.minFontSize = minFontSize;
    c.measurer = &measurer;
    c.layout =
        std::make_shared<TextLayout>(LayoutTextToFit(*c.parsed, params, measurer, minFontSize));
    c.valid = true;
    return *c.layout;
}

const TextLayout* UiRichText::LastLayout() const {
    return layoutCache.valid ? layoutCache.layout.get() : nullptr;
}

const ParsedText* UiRichText::LastParsed() const {
    return layoutCache.valid ? layoutCache.parsed.get() : nullptr;
}

int UiRichText::HitTest(Vec2 local) const {
    return layoutCache.valid ? layoutCache.layout->HitTest(local) : -1;
}

namespace {
// An index of -1, as HitTest returns for a miss, gives nullptr.
const TextElement* ElementOf(const TextLayoutCache& cache, int index) {
    if (!cache.parsed || index < 0 || index >= static_cast<int>(cache.parsed->elements.size())) {
        return nullptr;
    }
    return &cache.parsed->elements[index];
}
}  // namespace

std::string UiRichText::SpriteAt(int index) const {
    const auto* e = ElementOf(layoutCache, index);
    return e ? e->sprite : std::string();
}

std::string UiRichText::LinkAt(int index) const {
    const auto* e = ElementOf(layoutCache, index);
    // A negative link number marks text outside links.
    if (!e || e->link < 0) return {};
    return layoutCache.parsed->links[e->link];
}

char32_t UiRichText::CharAt(int index) const {
    const auto* e = ElementOf(layoutCache, index);
    return e ? e->ch : 0;
}

int UiRichText::ElementCount() const {
    return layoutCache.parsed ? static_cast<int>(layoutCache.parsed->elements.size()) : 0;
}

}  // namespace com::ostrune::fennicrest
