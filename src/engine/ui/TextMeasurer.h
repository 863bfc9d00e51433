#pragma once

namespace com::ostrune::fennicrest {

// Widths of characters for line layout, in logical units at a font size in logical units.
class ITextMeasurer {
  public:
    virtual ~ITextMeasurer() = default;
    virtual float Advance(char32_t c, float fontSize, bool bold) const = 0;
    virtual float LineHeight(float fontSize) const = 0;
    // Height of an inline sprite on a line of this font size.
    virtual float SpriteHeight(float fontSize) const { return fontSize * 1.1f; }

    // The measurer layouts use: the window's font, or the fixed-width estimate without one.
    static const ITextMeasurer& Current();
    // nullptr goes back to the fixed-width estimate.
    static void SetCurrent(const ITextMeasurer* measurer);
};

// No font needed: wide characters are one font size across, others half of it.
class FixedWidthMeasurer : public ITextMeasurer {
  public:
    float Advance(char32_t c, float fontSize, bool bold) const override;
    float LineHeight(float fontSize) const override { return fontSize * 1.25f; }
};

}  // namespace com::ostrune::fennicrest
