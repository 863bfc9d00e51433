#pragma once
#include <SDL.h>

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "engine/Sprites.h"
#include "engine/ui/TextLayout.h"
#include "engine/ui/UiTransform.h"

namespace com::ostrune::fennicrest {

class SdlAtlases;
class SdlFonts;
class SdlTextCache;
class UiNode;
struct UiText;
class UiTextInput;

using SpriteFrame = SpriteSheet::Frame;

// Where the 720x1280 logical screen sits in the window's output pixels.
struct Viewport {
    float scale = 1;
    float offsetX = 0, offsetY = 0;
    int outputW = 0, outputH = 0;

    static Viewport Fit(int outputW, int outputH);
    // Logical (y up) to output pixels (y down) and back.
    SDL_FPoint ToPixels(Vec2 p) const {
        return {offsetX + p.x * scale, offsetY + (LogicalHeight - p.y) * scale};
    }
    Vec2 ToLogical(float px, float py) const {
        return {(px - offsetX) / scale, LogicalHeight - (py - offsetY) / scale};
    }
};

// Draws a UI tree at the output pixel size: text is rendered at its on-screen pixel size, so it
// stays sharp on high-DPI screens. The walk allocates nothing per frame once pieces are cached.
class SdlUiRenderer {
  public:
    SdlUiRenderer(SDL_Renderer* renderer, const SdlFonts& fonts, SdlTextCache& texts,
                  SdlAtlases& atlases);
    ~SdlUiRenderer();
    SdlUiRenderer(const SdlUiRenderer&) = delete;
    SdlUiRenderer& operator=(const SdlUiRenderer&) = delete;

    void Draw(UiNode& root, const Viewport& viewport);
    // A digest of everything Draw would put on screen, drawing nothing: equal digests mean
    // equal frames, so an unchanged frame need not be drawn again.
    std::uint64_t Fingerprint(UiNode& root, const Viewport& viewport);
    // Black over the whole logical screen at `alpha` (the scene fade).
    void DrawFade(float alpha, const Viewport& viewport);

  private:
    void Walk(UiNode& root, const Viewport& viewport);
    void SetClip(const SDL_Rect* rect);
    void Mix(std::uint64_t value);
    void DrawNode(UiNode& node, const Affine& parentToWorld, const LocalRect& parentBounds,
                  float alpha);
    // The node's rect (with a margin) misses the current clip rect.
    // The pixel box around a rectangle of a node, whatever its rotation or scale.
    struct PixelBox {
        float minX, minY, maxX, maxY;
    };
    PixelBox PixelBounds(const Affine& toWorld, const LocalRect& r) const;
    bool OutsideClip(const UiNode& node, const Affine& parentToWorld,
                     const LocalRect& parentBounds) const;
    void DrawImage(const UiNode& node, const Affine& toWorld, const LocalRect& bounds, float alpha);
    void DrawSprite(const std::string& sprite, Color color, bool preserveAspect, bool sliced,
                    const Affine& toWorld, const LocalRect& rect, float alpha);
    void DrawSliced(SDL_Texture* texture, const SpriteFrame& frame, const Affine& toWorld,
                    const LocalRect& rect, Color color, float alpha);
    void DrawPlaceholder(const std::string& sprite, const Affine& toWorld, const LocalRect& rect,
                         float alpha);
    void DrawLayout(const TextLayout& layout, const Affine& toWorld, float alpha);
    void DrawOutline(const TextLayout& layout, Color rim, const Affine& toWorld, float alpha);
    void DrawRun(const TextLayout::Run& run, Color color, const Affine& toWorld, float alpha);
    void DrawTextInput(UiNode& node, const Affine& fieldToWorld, const LocalRect& bounds,
                       float alpha);
    // The field's text, selection, composition and caret, scrolled to keep the caret in view.
    void DrawFieldText(const UiTextInput& input, const UiText& label, const TextLayout& layout,
                       const Affine& fieldToWorld, const LocalRect& bounds, float alpha);
    // Narrows the clip to r as drawn by toWorld; false (and no change) when nothing would show.
    bool PushClip(const Affine& toWorld, const LocalRect& r);
    void PopClip();
    static constexpr float CaretRoom = 6;  // points kept free right of a scrolled caret
    void DrawLabel(std::string_view text, float fontSize, Color color, const Affine& toWorld,
                   const LocalRect& rect, float alpha);
    // A textured (or plain, with texture nullptr) quad over a local rect.
    void Quad(SDL_Texture* texture, const SDL_Rect* source, const Affine& toWorld,
              const LocalRect& rect, Color color, float alpha);
    // Pixel scale of a node: how many output pixels one local unit spans.
    float PixelScale(const Affine& toWorld) const;

    SDL_Renderer* _renderer;
    const SdlFonts* _fonts;
    SdlTextCache* _texts;
    Viewport _viewport;
    SdlAtlases* _atlases;
    SDL_Texture* _white = nullptr;
    std::vector<SDL_Rect> _clips;
    bool _digesting = false;
    std::uint64_t _digest = 0;
};

}  // namespace com::ostrune::fennicrest
