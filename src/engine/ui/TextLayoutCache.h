#pragma once
#include <memory>
#include <string>

#include "engine/ui/TextLayout.h"

namespace com::ostrune::fennicrest {

class ITextMeasurer;

// A label's last layout with the inputs it was made from. Copies start empty, so a cloned label
// lays itself out anew instead of sharing the original's.
struct TextLayoutCache {
    TextLayoutCache() = default;
    TextLayoutCache(const TextLayoutCache&) {}
    TextLayoutCache& operator=(const TextLayoutCache&) { return *this; }

    std::string source;
    Color color;
    bool bold = false;
    LayoutParams params;
    float minFontSize = 0;
    const ITextMeasurer* measurer = nullptr;
    bool valid = false;
    std::shared_ptr<ParsedText> parsed;
    std::shared_ptr<TextLayout> layout;
};

}  // namespace com::ostrune::fennicrest
