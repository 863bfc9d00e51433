#pragma once
#include <SDL.h>

#include <filesystem>
#include <future>
#include <vector>

namespace com::ostrune::fennicrest {

// The atlas pictures as textures. Decoding a 2048x2048 PNG takes longer than everything else
// before the first frame, so Preload decodes them on worker threads while the window starts;
// the upload to the renderer happens on the main thread on first use.
class SdlAtlases {
  public:
    SdlAtlases() = default;
    ~SdlAtlases();
    SdlAtlases(const SdlAtlases&) = delete;
    SdlAtlases& operator=(const SdlAtlases&) = delete;

    // Starts decoding the sprite sheet's atlases (IMG_Init must have run).
    void Preload();
    // The atlas texture, nullptr (logged once) when its picture is missing or unreadable.
    SDL_Texture* Get(int atlas, SDL_Renderer* renderer);
    // Frees the textures (before the renderer goes).
    void Release();

  private:
    struct Slot {
        std::future<SDL_Surface*> decoding;
        SDL_Texture* texture = nullptr;
        bool done = false;
    };
    void Grow(std::size_t count);

    std::vector<Slot> _slots;
};

}  // namespace com::ostrune::fennicrest
