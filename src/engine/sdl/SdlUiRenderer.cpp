/*
 * Turns a tree of UI nodes into textured quads. One depth-first walk serves two ends: Draw sends
 * clips and quads to SDL, while Fingerprint folds the same values into a 64-bit hash, with
 * `_digesting` choosing between them in SetClip and Quad. DrawNode combines each node's transform
 * and alpha with those of its parent, and images, text, carets and placeholders all end in Quad,
 * which maps local units to output pixels. Walk must set the viewport and the lowest clip first,
 * because the steps below it read both.
 */
#include "engine/sdl/SdlUiRenderer.h"

#include <SDL_image.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>

#include "engine/Sprites.h"
#include "engine/sdl/SdlAtlases.h"
#include "engine/sdl/SdlFonts.h"
#include "engine/sdl/SdlTextCache.h"
#include "engine/ui/RichMarkup.h"
#include "engine/ui/RunPlacement.h"
#include "engine/ui/UiNode.h"
#include "engine/ui/UiTextInput.h"

namespace com::ostrune::fennicrest {

namespace {

Uint8 Byte(float v) {
    // Adding 0.5 rounds to the nearest step: 0.5 becomes 128, and 1 gives 255.5, which is cut to
    // 255.
    return static_cast<Uint8>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
}

// A stable, not too dark colour per sprite name, so missing sprites tell apart.
Color PlaceholderColor(const std::string& name) {
    // Three bytes of the hash set red, green and blue, each from 0.35 to 0.85. std::hash promises
    // the same value for a name only within one run of the program.
    const std::size_t h = std::hash<std::string>{}(name);
    return {0.35f + 0.5f * ((h & 0xFF) / 255.0f), 0.35f + 0.5f * (((h >> 8) & 0xFF) / 255.0f),
            0.35f + 0.5f * (((h >> 16) & 0xFF) / 255.0f), 0.85f};
}

}  // namespace

// The smaller ratio wins, so the whole logical screen fits, and the space left over is split
// evenly. An output of twice the logical width and three times the logical height gets scale 2,
// with half a logical height of pixels free above and below.
Viewport Viewport::Fit(int outputW, int outputH) {
    Viewport v;
    v.outputW = outputW;
    v.outputH = outputH;
    v.scale = std::min(outputW / LogicalWidth, outputH / LogicalHeight);
    // An output without width or height falls back to scale 1, since the text code divides by a
    // factor that contains the scale.
    if (v.scale <= 0) v.scale = 1;
    v.offsetX = (outputW - LogicalWidth * v.scale) / 2;
    v.offsetY = (outputH - LogicalHeight * v.scale) / 2;
    return v;
}

SdlUiRenderer::SdlUiRenderer(SDL_Renderer* renderer, const SdlFonts& fonts, SdlTextCache& texts,
                             SdlAtlases& atlases)
    : _renderer(renderer), _fonts(&fonts), _texts(&texts), _atlases(&atlases) {
    // Quads without a texture use this one white pixel, stretched and tinted, so plain fills take
    // the same path as sprites.
    _white = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, 1, 1);
    const Uint32 pixel = 0xFFFFFFFF;
    SDL_UpdateTexture(_white, nullptr, &pixel, 4);
    SDL_SetTextureBlendMode(_white, SDL_BLENDMODE_BLEND);
    _clips.reserve(8);
}

SdlUiRenderer::~SdlUiRenderer() {
    if (_white) SDL_DestroyTexture(_white);
}

void SdlUiRenderer::Draw(UiNode& root, const Viewport& viewport) {
    _digesting = false;
    Walk(root, viewport);
}

// Hashes what Draw would send for the same tree, in drawing order. Textures count by address and
// not by content, so pixels changed in place leave the value alone. The clock counts too: a
// focused text field changes the value when its caret appears or vanishes.
std::uint64_t SdlUiRenderer::Fingerprint(UiNode& root, const Viewport& viewport) {
    _digesting = true;
    _digest = 14695981039346656037ull;
    // The output size goes in first, so a resize counts even where the quads stay the same.
    Mix(static_cast<std::uint64_t>(viewport.outputW) << 32 |
        static_cast<std::uint32_t>(viewport.outputH));
    Walk(root, viewport);
    _digesting = false;
    return _digest;
}

void SdlUiRenderer::Mix(std::uint64_t value) {
    // Multiplying after each xor makes the order count, so the same quads drawn in another order
    // normally hash differently.
    _digest = (_digest ^ value) * 1099511628211ull;
}

void SdlUiRenderer::SetClip(const SDL_Rect* rect) {
    if (!_digesting) {
        SDL_RenderSetClipRect(_renderer, rect);
        return;
    }
    if (!rect) return Mix(0);
    // The casts through uint32_t stop a negative coordinate from spreading its sign bits into the
    // other half: x = 0, y = -1 packs to 0x00000000FFFFFFFF.
    Mix(static_cast<std::uint64_t>(static_cast<std::uint32_t>(rect->x)) << 32 |
        static_cast<std::uint32_t>(rect->y));
    Mix(static_cast<std::uint64_t>(static_cast<std::uint32_t>(rect->w)) << 32 |
        static_cast<std::uint32_t>(rect->h));
}

void SdlUiRenderer::Walk(UiNode& root, const Viewport& viewport) {
    _viewport = viewport;
    // The previous walk leaves its screen rect on the stack, so it is cleared here. PushClip and
    // OutsideClip read the top entry and rely on the screen rect being there.
    _clips.clear();
    const SDL_Rect screen{static_cast<int>(std::lround(viewport.offsetX)),
                          static_cast<int>(std::lround(viewport.offsetY)),
                          static_cast<int>(std::lround(LogicalWidth * viewport.scale)),
                          static_cast<int>(std::lround(LogicalHeight * viewport.scale))};
    _clips.push_back(screen);
    SetClip(&screen);
    // A root inside a larger tree is laid out against its parent's bounds, but the parent's own
    // transform and alpha are not applied.
    const UiNode* parent = root.Parent();
    DrawNode(root, Affine{}, parent ? parent->LocalBounds() : ScreenRect, 1);
    SetClip(nullptr);
}

// Needs no walk before it, as it sets the viewport itself. It is not part of Walk either, so a
// change of the fade does not show in Fingerprint.
void SdlUiRenderer::DrawFade(float alpha, const Viewport& viewport) {
    if (alpha <= 0) return;
    _viewport = viewport;
    Quad(nullptr, nullptr, Affine{}, ScreenRect, {0, 0, 0, 1}, std::min(alpha, 1.0f));
}

float SdlUiRenderer::PixelScale(const Affine& m) const {
    // The root of the area factor gives one length scale for text. A map that stretches x by 4 and
    // leaves y alone gives 2 times the viewport scale; rotation and mirroring change nothing.
    return std::sqrt(std::abs(m.a * m.d - m.b * m.c)) * _viewport.scale;
}

void SdlUiRenderer::DrawNode(UiNode& node, const Affine& parentToWorld,
                             const LocalRect& parentBounds, float alpha) {
    if (!node.Active()) return;
    // Alpha multiplies down the tree: 0.5 inside 0.5 draws at 0.25.
    const float a = alpha * node.Alpha;
    // Near 0.002 an opaque colour is about to round to 0 in Byte (0.002 * 255 = 0.51), so the node
    // is skipped with its whole subtree.
    if (a <= 0.002f) return;
    const LocalRect bounds = BoundsIn(node, parentBounds);
    const Affine toWorld = parentToWorld * ToParent(node, parentBounds, true);

    if (node.Image) DrawImage(node, toWorld, bounds, a);
    // An input is drawn even when its text is empty, because a focused field still needs its
    // caret.
    if (node.TextInput && node.Text) {
        DrawTextInput(node, toWorld, bounds, a);
    } else if (node.Text && !node.Text->text.empty()) {
        const TextLayout& layout = node.Text->Layout(bounds, *_fonts);
        // The rim goes first so that the text covers its inner part.
        if (node.Text->outline.a > 0) DrawOutline(layout, node.Text->outline, toWorld, a);
        DrawLayout(layout, toWorld, a);
    }
    if (node.Rich && !node.Rich->markup.empty()) {
        const TextLayout& layout = node.Rich->Layout(bounds, *_fonts);
        DrawLayout(layout, toWorld, a);
        // Read after the Layout call above, because one index picks both the box from the layout
        // and the element from the parsed text.
        const ParsedText* parsed = node.Rich->LastParsed();
        for (int index : layout.sprites) {
            const auto& box = layout.boxes[index];
            const std::string& sprite = parsed->elements[index].sprite;
            DrawSprite(RichSpriteFace(sprite), {1, 1, 1, 1}, true, false, toWorld,
                       {box.x, box.y, box.w, box.h}, a);
        }
    }
    if (node.Children().empty()) return;

    const bool clipped = node.ClipChildren || node.Scroll;
    if (clipped && !PushClip(toWorld, bounds)) return;  // nothing visible
    // The rows or pages of a scroll view that lie outside it are not drawn at all.
    const UiNode* parent = node.Parent();
    // Only direct children of a scroll view's content node are tested; one that lies outside is
    // skipped with its subtree.
    const bool cull = parent && parent->Scroll && parent->Scroll->Content() == &node;
    for (const auto& child : node.Children()) {
        if (cull && OutsideClip(*child, toWorld, bounds)) continue;
        DrawNode(*child, toWorld, bounds, a);
    }
    LocalRect thumb;
    // Drawn after the children, so the bar lies on top of them, but still inside the clip.
    if (node.Scroll && node.Scroll->ScrollBarThumb(thumb)) {
        Quad(nullptr, nullptr, toWorld, thumb, {0.55f, 0.55f, 0.6f, 0.85f}, a);
    }
    if (clipped) PopClip();
}

// The clip is the upright pixel box around the rect, rounded outwards and cut by the current clip,
// so nested clips can only shrink. From x = 10.4 to 20.2 it starts at 10 and is 21 - 10 = 11 wide.
// A rotated node clips to its bounding box and not to its own edges. Each true must be matched by
// one PopClip; false has pushed nothing and must not be popped.
bool SdlUiRenderer::PushClip(const Affine& toWorld, const LocalRect& r) {
    const auto [minX, minY, maxX, maxY] = PixelBounds(toWorld, r);
    SDL_Rect rect{static_cast<int>(std::floor(minX)), static_cast<int>(std::floor(minY)),
                  static_cast<int>(std::ceil(maxX) - std::floor(minX)),
                  static_cast<int>(std::ceil(maxY) - std::floor(minY))};
    SDL_Rect inside;
    if (!SDL_IntersectRect(&rect, &_clips.back(), &inside)) return false;
    _clips.push_back(inside);
    SetClip(&inside);
    return true;
}

void SdlUiRenderer::PopClip() {
    _clips.pop_back();
    // SDL holds a single clip rect, so the enclosing one has to be set again. It exists because
    // the screen rect stays below everything PushClip adds.
    SetClip(&_clips.back());
}

SdlUiRenderer::PixelBox SdlUiRenderer::PixelBounds(const Affine& toWorld,
                                                   const LocalRect& r) const {
    const Vec2 corners[4] = {toWorld.Apply({r.x, r.y}), toWorld.Apply({r.x + r.w, r.y}),
                             toWorld.Apply({r.x, r.y + r.h}),
                             toWorld.Apply({r.x + r.w, r.y + r.h})};
    // The box starts inside out, so the first corner replaces all four limits. All corners are
    // needed, since under rotation any of them can be the outermost.
    PixelBox box{1e9f, 1e9f, -1e9f, -1e9f};
    for (const Vec2& c : corners) {
        const SDL_FPoint p = _viewport.ToPixels(c);
        box.minX = std::min(box.minX, p.x);
        box.maxX = std::max(box.maxX, p.x);
        box.minY = std::min(box.minY, p.y);
        box.maxY = std::max(box.maxY, p.y);
    }
    return box;
}

bool SdlUiRenderer::OutsideClip(const UiNode& node, const Affine& parentToWorld,
                                const LocalRect& parentBounds) const {
    // Decorations may reach a little past their row.
    constexpr float Margin = 32;
    if (!node.Active()) return true;
    const LocalRect r = BoundsIn(node, parentBounds);
    const Affine m = parentToWorld * ToParent(node, parentBounds, true);
    const auto [minX, minY, maxX, maxY] = PixelBounds(m, r);
    // The clip is in pixels, so the margin is scaled as well: at scale 2 a row is kept up to 64
    // pixels outside.
    const float margin = Margin * _viewport.scale;
    const SDL_Rect& clip = _clips.back();
    return maxX < clip.x - margin || minX > clip.x + clip.w + margin || maxY < clip.y - margin ||
           minY > clip.y + clip.h + margin;
}

void SdlUiRenderer::DrawImage(const UiNode& node, const Affine& toWorld, const LocalRect& bounds,
                              float alpha) {
    const UiImage& image = *node.Image;
    if (image.sprite.empty()) {
        Quad(nullptr, nullptr, toWorld, bounds, image.color, alpha);
        return;
    }
    DrawSprite(image.sprite, image.color, image.preserveAspect, image.sliced, toWorld, bounds,
               alpha);
}

void SdlUiRenderer::DrawSprite(const std::string& sprite, Color color, bool preserveAspect,
                               bool sliced, const Affine& toWorld, const LocalRect& rect,
                               float alpha) {
    const SpriteSheet::Frame* frame = SpriteSheet::Instance().Find(sprite);
    SDL_Texture* texture = frame ? _atlases->Get(frame->atlas, _renderer) : nullptr;
    // An unknown name and an atlas without a texture both end here. Below this point `frame` is
    // not null, because a texture is only looked up through a frame. Of the colour, the
    // placeholder takes just the alpha.
    if (!texture) {
        DrawPlaceholder(sprite, toWorld, rect, alpha * color.a);
        return;
    }
    if (sliced && frame->Sliced()) {
        DrawSliced(texture, *frame, toWorld, rect, color, alpha);
        return;
    }
    LocalRect r = rect;
    // Shrinks the rect to the sprite's shape and centres it: a 100 x 50 sprite in a 300 x 100 rect
    // is drawn 200 x 100, moved right by 50. Sizes of zero or less skip this, which keeps zero out
    // of the divisions.
    if (preserveAspect && frame->w > 0 && frame->h > 0 && r.w > 0 && r.h > 0) {
        const float aspect = static_cast<float>(frame->w) / frame->h;
        if (r.w / r.h > aspect) {
            const float w = r.h * aspect;
            r.x += (r.w - w) / 2;
            r.w = w;
        } else {
            const float h = r.w / aspect;
            r.y += (r.h - h) / 2;
            r.h = h;
        }
    }
    const SDL_Rect source{frame->x, frame->y, frame->w, frame->h};
    Quad(texture, &source, toWorld, r, color, alpha);
}

void SdlUiRenderer::DrawPlaceholder(const std::string& sprite, const Affine& toWorld,
                                    const LocalRect& rect, float alpha) {
    Quad(nullptr, nullptr, toWorld, rect, PlaceholderColor(sprite), alpha);
    // The label is sized by the width per character or by the height, whichever is smaller: ten
    // characters in 100 x 60 give min(16, 24) = 16. Counting at least two characters avoids
    // dividing by zero for an empty name.
    const float size =
        std::clamp(std::min(rect.w / std::max<std::size_t>(sprite.size(), 2) * 1.6f, rect.h * 0.4f),
                   8.0f, 28.0f);
    DrawLabel(sprite, size, {0.1f, 0.1f, 0.1f, 1}, toWorld, rect, alpha);
}

void SdlUiRenderer::DrawLabel(std::string_view text, float fontSize, Color color,
                              const Affine& toWorld, const LocalRect& rect, float alpha) {
    const float pixelScale = PixelScale(toWorld);
    // Text is rendered at the size it has on the output and then divided back into local units, so
    // its pixels map about one to one. Size 20 at pixel scale 1.5 asks for a 30 pixel piece,
    // whatever size the layout uses.
    const int pixelSize = std::max(1, static_cast<int>(std::lround(fontSize * pixelScale)));
    const auto& piece = _texts->Get(text, pixelSize, false);
    if (!piece.texture || pixelScale <= 0) return;
    const float w = piece.w / pixelScale, h = piece.h / pixelScale;
    const LocalRect r{rect.x + (rect.w - w) / 2, rect.y + (rect.h - h) / 2, w, h};
    Quad(piece.texture, nullptr, toWorld, r, color, alpha);
}

void SdlUiRenderer::DrawTextInput(UiNode& node, const Affine& fieldToWorld, const LocalRect& bounds,
                                  float alpha) {
    // Runs before the layout is taken, because DrawFieldText looks up boxes of the label by caret
    // positions of the input.
    SyncInputLabel(node);
    const UiTextInput& input = *node.TextInput;
    const UiText& label = *node.Text;
    const LocalRect inner = InputTextBounds(input, bounds);
    const TextLayout& layout = label.Layout(inner, *_fonts);
    // Text wider than the field is cut at its edges (a name of 20 characters ran out of the
    // field and the panel).
    if (!PushClip(fieldToWorld, inner)) return;
    DrawFieldText(input, label, layout, fieldToWorld, inner, alpha);
    PopClip();
}

void SdlUiRenderer::DrawFieldText(const UiTextInput& input, const UiText& label,
                                  const TextLayout& layout, const Affine& fieldToWorld,
                                  const LocalRect& bounds, float alpha) {
    const int count = static_cast<int>(layout.boxes.size());
    // Left edge of character `i`; past the last one, its right edge.
    auto edge = [&](int i) {
        // With no boxes to measure, the caret stands where the alignment would start the text: in
        // the middle of a centred field, at the right end of a right-aligned one.
        if (count == 0) {
            const float w = bounds.w;
            return label.align == TextAlign::Center  ? bounds.x + w / 2
                   : label.align == TextAlign::Right ? bounds.x + w
                                                     : bounds.x;
        }
        // Indexes at or past the count give the end of the text, so a caret behind the last
        // character is valid. Indexes must not be negative.
        if (i < count) return layout.boxes[i].x;
        return layout.boxes[count - 1].x + layout.boxes[count - 1].w;
    };
    // While typing, the text moves left so that the caret stays in view.
    float scroll = 0;
    // Worked out afresh on each draw, and 0 while the caret fits. In a field from 0 to 100 with
    // the caret at 130, the text moves left by 30 plus CaretRoom.
    if (input.Focused() && !input.ShowsPlaceholder())
        scroll = std::max(0.0f, edge(input.DisplayCaret()) + CaretRoom - (bounds.x + bounds.w));
    // The clip was pushed with the unscrolled transform, so the text slides behind a window that
    // stays in place.
    const Affine toWorld = fieldToWorld * Affine{1, 0, 0, 1, -scroll, 0};
    const float lineH = label.fontSize * 1.2f;
    const float midY = bounds.y + bounds.h / 2;
    Color ink = label.color;
    if (input.ShowsPlaceholder()) {
        ink.a *= UiTextInput::PlaceholderOpacity;
    } else if (input.Focused() && input.HasSelection()) {
        const int from = std::min(input.Caret(), input.Anchor());
        const int to = std::max(input.Caret(), input.Anchor());
        // Caret and anchor count characters without the composition, while the boxes include it at
        // the caret. Positions from the caret on therefore move by its length: caret 3, anchor 5
        // and a composition of 2 highlight 5 to 7. The highlight is drawn before the text and so
        // lies behind it.
        const int compLength = input.DisplayCaret() - input.Caret();
        const auto shift = [&](int i) { return i >= input.Caret() ? i + compLength : i; };
        Quad(nullptr, nullptr, toWorld,
             {edge(shift(from)), midY - lineH / 2, edge(shift(to)) - edge(shift(from)), lineH},
             {0.35f, 0.6f, 1.0f, 0.45f}, alpha);
    }
    if (!label.text.empty()) {
        if (input.ShowsPlaceholder()) {
            // The layout is const here, so the faded colour goes into a copy.
            TextLayout faded = layout;
            for (auto& run : faded.runs) run.color = ink;
            DrawLayout(faded, toWorld, alpha);
        } else {
            DrawLayout(layout, toWorld, alpha);
        }
    }
    if (!input.Focused()) return;
    if (!input.Composition().empty() && !input.ShowsPlaceholder()) {
        const float from = edge(input.Caret()), to = edge(input.DisplayCaret());
        // With y pointing up, midY - lineH / 2 is the lower edge, so this underlines the text
        // still being composed.
        Quad(nullptr, nullptr, toWorld, {from, midY - lineH / 2, to - from, 2}, label.color, alpha);
    }
    // The caret blinks twice a second.
    if ((SDL_GetTicks() / 500) % 2 == 0) {
        // A placeholder is not typed text, so the caret stands before its first character.
        const float x = input.ShowsPlaceholder() ? edge(0) : edge(input.DisplayCaret());
        Quad(nullptr, nullptr, toWorld, {x - 1, midY - lineH / 2, 2.5f, lineH}, label.color, alpha);
    }
}

void SdlUiRenderer::DrawLayout(const TextLayout& layout, const Affine& toWorld, float alpha) {
    for (const auto& run : layout.runs) DrawRun(run, run.color, toWorld, alpha);
}

void SdlUiRenderer::DrawOutline(const TextLayout& layout, Color rim, const Affine& toWorld,
                                float alpha) {
    // The glyphs again in the rim's colour, shifted to the eight sides by a twelfth of the size
    // (at least a pixel): one cached piece serves the text and its rim.
    const float pixelScale = PixelScale(toWorld);
    if (pixelScale <= 0) return;
    for (const auto& run : layout.runs) {
        // In local units, so the rim turns and scales with the node. Size 24 at pixel scale 1
        // shifts by 2; size 6 would shift by 0.5 and is raised to 1.
        const float d = std::max(run.fontSize / 12, 1 / pixelScale);
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                if (dx != 0 || dy != 0)
                    DrawRun(run, rim, toWorld * Affine{1, 0, 0, 1, dx * d, dy * d}, alpha);
    }
}

void SdlUiRenderer::DrawRun(const TextLayout::Run& run, Color color, const Affine& toWorld,
                            float alpha) {
    const float pixelScale = PixelScale(toWorld);
    if (pixelScale <= 0) return;
    const int pixelSize = std::max(1, static_cast<int>(std::lround(run.fontSize * pixelScale)));
    const auto& piece = _texts->Get(run.utf8, pixelSize, run.bold);
    if (!piece.texture) {
        // No font: a bar where the text would be, so the layout still shows.
        Quad(nullptr, nullptr, toWorld,
             {run.x, run.top - run.lineHeight * 0.7f, run.width, run.lineHeight * 0.4f}, color,
             alpha * 0.5f);
        return;
    }
    // The piece is measured in pixels, so PlaceRun also gets the pixel scale to return a rect in
    // local units.
    Quad(piece.texture, nullptr, toWorld,
         PlaceRun(run, static_cast<float>(piece.w), static_cast<float>(piece.h), pixelScale), color,
         alpha);
}

// SDL draws an upright rect turned about its centre, so the transform is split into a mapped
// centre, two axis lengths and an angle. Shear cannot be expressed this way and is lost.
void SdlUiRenderer::Quad(SDL_Texture* texture, const SDL_Rect* source, const Affine& m,
                         const LocalRect& rect, Color color, float alpha) {
    if (rect.w == 0 || rect.h == 0) return;
    SDL_Texture* t = texture ? texture : _white;
    const Vec2 center = m.Apply({rect.x + rect.w / 2, rect.y + rect.h / 2});
    // The lengths of the mapped axes are the scales: a = 0, b = 2 gives 2, with the quarter turn
    // left to the angle.
    const float sx = std::hypot(m.a, m.b), sy = std::hypot(m.c, m.d);
    const float w = rect.w * sx * _viewport.scale, h = rect.h * sy * _viewport.scale;
    const SDL_FPoint c = _viewport.ToPixels(center);
    const SDL_FRect dst{c.x - std::abs(w) / 2, c.y - std::abs(h) / 2, std::abs(w), std::abs(h)};
    // A mirrored map draws as a horizontal flip of the frame whose x axis is turned around.
    const bool mirrored = m.a * m.d - m.b * m.c < 0;
    // For a = -1, d = 1 the determinant is -1, so the negated axis gives 0 degrees plus the flip
    // instead of half a turn.
    const float degrees =
        (mirrored ? std::atan2(-m.b, -m.a) : std::atan2(m.b, m.a)) * 180.0f / 3.14159265f;
    const int flip = mirrored ? SDL_FLIP_HORIZONTAL : SDL_FLIP_NONE;
    const Uint8 r = Byte(color.r), g = Byte(color.g), b = Byte(color.b), a = Byte(color.a * alpha);
    if (_digesting) {
        // Floats are hashed by their bits, so the smallest move counts, and 0 and -0 differ.
        // Colours are already rounded to bytes, so a change too small to alter a byte does not
        // count.
        auto bits = [](float f) {
            std::uint32_t u;
            std::memcpy(&u, &f, sizeof u);
            return static_cast<std::uint64_t>(u);
        };
        Mix(reinterpret_cast<std::uintptr_t>(t));
        if (source) {
            Mix(static_cast<std::uint64_t>(static_cast<std::uint32_t>(source->x)) << 32 |
                static_cast<std::uint32_t>(source->y));
            Mix(static_cast<std::uint64_t>(static_cast<std::uint32_t>(source->w)) << 32 |
                static_cast<std::uint32_t>(source->h));
        }
        Mix(bits(dst.x) << 32 | bits(dst.y));
        Mix(bits(dst.w) << 32 | bits(dst.h));
        Mix(bits(degrees) << 32 | static_cast<std::uint64_t>(flip));
        Mix(static_cast<std::uint64_t>(r) << 24 | g << 16 | b << 8 | a);
        return;
    }
    // The tint stays on the texture, and one texture serves many quads, so both values are set
    // before each copy.
    SDL_SetTextureColorMod(t, r, g, b);
    SDL_SetTextureAlphaMod(t, a);
    if (std::abs(degrees) < 0.01f && flip == SDL_FLIP_NONE) {
        SDL_RenderCopyF(_renderer, t, source, &dst);
    } else {
        // Counter-clockwise on the y-up screen is clockwise-negative for SDL.
        SDL_RenderCopyExF(_renderer, t, source, &dst, -degrees, nullptr,
                          static_cast<SDL_RendererFlip>(flip));
    }
}

// Cuts the sprite into a 3 x 3 grid: corners keep their size, edges stretch along one axis and the
// middle along both.
void SdlUiRenderer::DrawSliced(SDL_Texture* texture, const SpriteFrame& f, const Affine& toWorld,
                               const LocalRect& rect, Color color, float alpha) {
    // Borders are in sprite pixels = logical units; a rect smaller than both borders squeezes
    // them alike.
    float l = static_cast<float>(f.left), r = static_cast<float>(f.right);
    float t = static_cast<float>(f.top), b = static_cast<float>(f.bottom);
    // Borders of 20 and 30 in a rect 25 wide get k = 0.5 and become 10 and 15, leaving no middle.
    if (l + r > rect.w && l + r > 0) {
        const float k = rect.w / (l + r);
        l *= k;
        r *= k;
    }
    if (t + b > rect.h && t + b > 0) {
        const float k = rect.h / (t + b);
        t *= k;
        b *= k;
    }
    // Columns and rows in the local rect (x right, y up) and in the picture (y down).
    const float xs[4] = {rect.x, rect.x + l, rect.x + rect.w - r, rect.x + rect.w};
    // Listed from the top down to match sy, so row 0 is the top in both and ys[row + 1] is the
    // lower edge of a row.
    const float ys[4] = {rect.y + rect.h, rect.y + rect.h - t, rect.y + b, rect.y};
    const int sx[4] = {f.x, f.x + f.left, f.x + f.w - f.right, f.x + f.w};
    const int sy[4] = {f.y, f.y + f.top, f.y + f.h - f.bottom, f.y + f.h};
    // Source spans per column and row. Borders that fill the sprite leave no middle: the pixel
    // line at the seam stretches instead, so a rect larger than the sprite shows no gap.
    int sx0[3] = {sx[0], sx[1], sx[2]}, sw[3] = {sx[1] - sx[0], sx[2] - sx[1], sx[3] - sx[2]};
    int sy0[3] = {sy[0], sy[1], sy[2]}, sh[3] = {sy[1] - sy[0], sy[2] - sy[1], sy[3] - sy[2]};
    if (sw[1] <= 0 && f.w > 0) {
        // In a 20 pixel wide sprite at x = 0 with borders of 10 and 10, the empty middle becomes
        // pixel 9, one wide. The clamp keeps the pixel inside the frame when the left border is 0.
        sx0[1] = std::clamp(sx[1] - 1, f.x, f.x + f.w - 1);
        sw[1] = 1;
    }
    if (sh[1] <= 0 && f.h > 0) {
        sy0[1] = std::clamp(sy[1] - 1, f.y, f.y + f.h - 1);
        sh[1] = 1;
    }
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            const SDL_Rect source{sx0[col], sy0[row], sw[col], sh[row]};
            const LocalRect part{xs[col], ys[row + 1], xs[col + 1] - xs[col],
                                 ys[row] - ys[row + 1]};
            // Parts without a border or without room are dropped here, since Quad would draw a
            // negative size as a positive one.
            if (source.w <= 0 || source.h <= 0 || part.w <= 0 || part.h <= 0) continue;
            Quad(texture, &source, toWorld, part, color, alpha);
        }
    }
}

}  // namespace com::ostrune::fennicrest
