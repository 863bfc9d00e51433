#pragma once
#include <SDL_ttf.h>

#include <filesystem>
#include <map>
#include <unordered_map>
#include <utility>

#include "engine/ui/TextMeasurer.h"

namespace com::ostrune::fennicrest {

// The window's CJK font at every pixel size asked for, and the measurer layouts use: widths
// come from the font at the logical size, so a layout does not change with the window.
class SdlFonts : public ITextMeasurer {
  public:
    SdlFonts() = default;
    ~SdlFonts();
    SdlFonts(const SdlFonts&) = delete;
    SdlFonts& operator=(const SdlFonts&) = delete;

    // False (logged) when the font cannot be opened: measuring falls back to the fixed width.
    bool Open(const std::filesystem::path& path, int faceIndex);
    bool Ready() const { return _ready; }
    // The font at a pixel size (at least 1); nullptr without a font.
    TTF_Font* Get(int pixelSize, bool bold) const;

    float Advance(char32_t c, float fontSize, bool bold) const override;
    float LineHeight(float fontSize) const override;

  private:
    std::filesystem::path _path;
    int _face = 0;
    bool _ready = false;
    mutable std::map<std::pair<int, bool>, TTF_Font*> _fonts;
    mutable std::unordered_map<std::uint64_t, float> _advances;
    FixedWidthMeasurer _fallback;
};

}  // namespace com::ostrune::fennicrest
