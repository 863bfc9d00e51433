#include "engine/sdl/SdlFonts.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <cmath>

namespace com::ostrune::fennicrest {

SdlFonts::~SdlFonts() {
    for (auto& [key, font] : _fonts) {
        if (font) TTF_CloseFont(font);
    }
}

bool SdlFonts::Open(const std::filesystem::path& path, int faceIndex) {
    _path = path;
    _face = faceIndex;
    _ready = false;
    if (path.empty()) {
        spdlog::warn("No CJK font found; text is drawn as boxes");
        return false;
    }
    TTF_Font* probe = TTF_OpenFontIndex(path.string().c_str(), 32, faceIndex);
    if (!probe) {
        spdlog::warn("Cannot open font {} (face {}): {}", path.string(), faceIndex, TTF_GetError());
        return false;
    }
    _fonts[{32, false}] = probe;
    _ready = true;
    spdlog::info("Font {} face {} ({})", path.string(), faceIndex, TTF_FontFaceFamilyName(probe));
    return true;
}

TTF_Font* SdlFonts::Get(int pixelSize, bool bold) const {
    if (!_ready) return nullptr;
    pixelSize = std::max(1, pixelSize);
    auto [it, added] = _fonts.try_emplace({pixelSize, bold}, nullptr);
    if (added) {
        it->second = TTF_OpenFontIndex(_path.string().c_str(), pixelSize, _face);
        if (it->second && bold) TTF_SetFontStyle(it->second, TTF_STYLE_BOLD);
        if (!it->second) spdlog::warn("Font at size {}: {}", pixelSize, TTF_GetError());
    }
    return it->second;
}

float SdlFonts::Advance(char32_t c, float fontSize, bool bold) const {
    if (c == '\n') return 0;
    const int size = std::max(1, static_cast<int>(std::lround(fontSize)));
    const std::uint64_t key = (static_cast<std::uint64_t>(c) << 32) |
                              (static_cast<std::uint64_t>(size) << 1) | (bold ? 1 : 0);
    if (auto it = _advances.find(key); it != _advances.end()) return it->second * fontSize / size;
    // A bold glyph's metrics count the emboldening overhang in every advance, but a rendered
    // string steps by the regular advance and adds the overhang once: measured per glyph, bold
    // labels came out wider than drawn and sat left of their centre.
    TTF_Font* font = Get(size, false);
    int advance = 0;
    float width;
    if (font && TTF_GlyphMetrics32(font, static_cast<Uint32>(c), nullptr, nullptr, nullptr, nullptr,
                                   &advance) == 0) {
        width = static_cast<float>(advance);
    } else {
        width = _fallback.Advance(c, static_cast<float>(size), bold);
    }
    _advances[key] = width;
    return width * fontSize / size;
}

float SdlFonts::LineHeight(float fontSize) const {
    const int size = std::max(1, static_cast<int>(std::lround(fontSize)));
    TTF_Font* font = Get(size, false);
    if (!font) return _fallback.LineHeight(fontSize);
    // The CJK face's own line gap is generous; a tighter one suits the small panels.
    return static_cast<float>(TTF_FontHeight(font)) * fontSize / size * 1.05f;
}

}  // namespace com::ostrune::fennicrest
