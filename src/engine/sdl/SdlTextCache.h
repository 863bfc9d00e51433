#pragma once
#include <SDL.h>

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <tuple>

namespace com::ostrune::fennicrest {

class SdlFonts;

// Rendered text pieces by text, pixel size and weight. Drawn white and tinted at draw time, so
// one texture serves every colour and alpha. Unused pieces are dropped after a while.
class SdlTextCache {
  public:
    struct Piece {
        SDL_Texture* texture = nullptr;
        int w = 0, h = 0;
    };

    SdlTextCache(SDL_Renderer* renderer, const SdlFonts& fonts)
        : _renderer(renderer), _fonts(&fonts) {}
    ~SdlTextCache() { Clear(); }
    SdlTextCache(const SdlTextCache&) = delete;
    SdlTextCache& operator=(const SdlTextCache&) = delete;

    // Looked up without allocating; rendered on first use. A piece that cannot be rendered has
    // no texture.
    const Piece& Get(std::string_view text, int pixelSize, bool bold);
    // Once per frame: evicts pieces unused for a few seconds.
    void EndFrame();
    void Clear();
    std::size_t Size() const { return _pieces.size(); }

  private:
    struct Key {
        std::string text;
        int size;
        bool bold;
    };
    struct KeyView {
        std::string_view text;
        int size;
        bool bold;
    };
    struct Less {
        using is_transparent = void;
        template <class A, class B>
        bool operator()(const A& a, const B& b) const {
            // Both texts as views: clang finds no ordering between tuples holding a string
            // and a string_view.
            const std::string_view at = a.text, bt = b.text;
            return std::tie(a.size, a.bold, at) < std::tie(b.size, b.bold, bt);
        }
    };
    struct Entry {
        Piece piece;
        std::uint64_t lastUsed = 0;
    };

    SDL_Renderer* _renderer;
    const SdlFonts* _fonts;
    std::map<Key, Entry, Less> _pieces;
    std::uint64_t _frame = 0;
};

}  // namespace com::ostrune::fennicrest
