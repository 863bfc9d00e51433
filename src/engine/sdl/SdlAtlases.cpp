/*
 * Turns atlas pictures into textures in two stages, because decoding can run on another thread
 * while the upload needs the renderer. Preload leaves a future in each slot, Get takes the surface
 * out of it and uploads it, and Release empties both stages. Slots are indexed like the sprite
 * sheet's atlas list.
 */
#include "engine/sdl/SdlAtlases.h"

#include <SDL_image.h>
#include <spdlog/spdlog.h>

#include "engine/Sprites.h"

namespace com::ostrune::fennicrest {

namespace {
SDL_Surface* Decode(std::filesystem::path file) {
    return IMG_Load(file.string().c_str());
}

#ifdef __EMSCRIPTEN__
// A browser page has no worker threads: the picture is decoded on first use.
constexpr auto DecodePolicy = std::launch::deferred;
#else
constexpr auto DecodePolicy = std::launch::async;
#endif
}  // namespace

SdlAtlases::~SdlAtlases() {
    Release();
}

void SdlAtlases::Grow(std::size_t count) {
    if (_slots.size() < count) _slots.resize(count);
}

void SdlAtlases::Preload() {
    const auto& atlases = SpriteSheet::Instance().Atlases();
    Grow(atlases.size());
    for (std::size_t i = 0; i < atlases.size(); ++i) {
        // Skips slots already settled or still decoding, so a repeated call starts nothing twice.
        if (_slots[i].done || _slots[i].decoding.valid()) continue;
        _slots[i].decoding = std::async(DecodePolicy, Decode, atlases[i].image);
    }
}

SDL_Texture* SdlAtlases::Get(int atlas, SDL_Renderer* renderer) {
    if (atlas < 0) return nullptr;
    Grow(atlas + 1);
    Slot& slot = _slots[atlas];
    if (slot.done) return slot.texture;
    // Set before the outcome is known, so a failed atlas is neither decoded nor logged again.
    slot.done = true;
    const auto& atlases = SpriteSheet::Instance().Atlases();
    if (static_cast<std::size_t>(atlas) >= atlases.size()) return nullptr;
    // Waits if the worker is still decoding; without a Preload the picture is decoded right here.
    SDL_Surface* surface =
        slot.decoding.valid() ? slot.decoding.get() : Decode(atlases[atlas].image);
    if (surface) {
        slot.texture = SDL_CreateTextureFromSurface(renderer, surface);
        SDL_FreeSurface(surface);
    }
    if (slot.texture) {
        SDL_SetTextureBlendMode(slot.texture, SDL_BLENDMODE_BLEND);
    } else {
        spdlog::info("Sprite atlas \"{}\" has no picture ({}); drawing placeholders",
                     atlases[atlas].name, IMG_GetError());
    }
    return slot.texture;
}

void SdlAtlases::Release() {
    for (Slot& slot : _slots) {
        if (slot.decoding.valid()) {
            // The future owns nothing behind the raw pointer, so an unused surface must be
            // collected and freed here.
            if (SDL_Surface* s = slot.decoding.get()) SDL_FreeSurface(s);
        }
        if (slot.texture) SDL_DestroyTexture(slot.texture);
        // Cleared so that the destructor's own Release does not destroy the texture a second time.
        slot.texture = nullptr;
        slot.done = true;
    }
}

}  // namespace com::ostrune::fennicrest
