/*
 * Holds the one measurer shared by the program and falls back to a fixed-width estimate when none
 * is set.
 */
#include "engine/ui/TextMeasurer.h"

#include "engine/ui/TextLayout.h"

namespace com::ostrune::fennicrest {

namespace {
const ITextMeasurer* current = nullptr;
}

const ITextMeasurer& ITextMeasurer::Current() {
    static const FixedWidthMeasurer fixed;
    return current ? *current : fixed;
}

// Keeps just the pointer, so the measurer must stay alive until it is replaced.
void ITextMeasurer::SetCurrent(const ITextMeasurer* measurer) {
    current = measurer;
}

float FixedWidthMeasurer::Advance(char32_t c, float fontSize, bool bold) const {
    if (c == '\n') return 0;
    return IsWideChar(c) ? fontSize : fontSize * 0.5f;
}

}  // namespace com::ostrune::fennicrest
