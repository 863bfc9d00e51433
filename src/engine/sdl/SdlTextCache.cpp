/*
 * Renders strings to white SDL textures and keeps them in a map by text, pixel size and weight. A
 * lookup stamps its entry with the current frame number, and EndFrame destroys entries whose stamp
 * is too old. A returned reference therefore holds only until EndFrame or Clear drops that entry.
 */
#include "engine/sdl/SdlTextCache.h"

#include <spdlog/spdlog.h>

#include "engine/sdl/SdlFonts.h"

namespace com::ostrune::fennicrest {

namespace {
constexpr std::uint64_t EvictEvery = 120;  // frames
constexpr std::uint64_t KeepUnused = 600;  // frames
}  // namespace

const SdlTextCache::Piece& SdlTextCache::Get(std::string_view text, int pixelSize, bool bold) {
    auto it = _pieces.find(KeyView{text, pixelSize, bold});
    if (it == _pieces.end()) {
        Entry entry;
        if (TTF_Font* font = _fonts->Get(pixelSize, bold)) {
            const std::string s(text);
            SDL_Surface* surface = TTF_RenderUTF8_Blended(font, s.c_str(), {255, 255, 255, 255});
            if (surface) {
                entry.piece.texture = SDL_CreateTextureFromSurface(_renderer, surface);
                entry.piece.w = surface->w;
                entry.piece.h = surface->h;
                SDL_FreeSurface(surface);
                if (entry.piece.texture) {
                    SDL_SetTextureBlendMode(entry.piece.texture, SDL_BLENDMODE_BLEND);
                }
            }
        }
        // A failed render is stored too, with a null texture, so the same text is not rendered
        // again while its entry lives.
        it = _pieces.emplace(Key{std::string(text), pixelSize, bold}, entry).first;
    }
    it->second.lastUsed = _frame;
    return it->second.piece;
}

void SdlTextCache::EndFrame() {
    ++_frame;
    if (_frame % EvictEvery != 0) return;
    for (auto it = _pieces.begin(); it != _pieces.end();) {
        // A piece last used in frame 1 has age 599 at the sweep of frame 600 and stays; at frame
        // 720 it goes.
        if (_frame - it->second.lastUsed > KeepUnused) {
            if (it->second.piece.texture) SDL_DestroyTexture(it->second.piece.texture);
            it = _pieces.erase(it);
        } else {
            ++it;
        }
    }
}

void SdlTextCache::Clear() {
    for (auto& [key, entry] : _pieces) {
        if (entry.piece.texture) SDL_DestroyTexture(entry.piece.texture);
    }
    _pieces.clear();
}

}  // namespace com::ostrune::fennicrest
