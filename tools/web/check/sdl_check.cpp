// Checks the browser's SDL libraries: a window with a renderer, a PNG through SDL_image,
// Chinese text through SDL_ttf, WAV and OGG chunks and OGG music through SDL_mixer.
// Under node it runs on SDL's dummy video driver without audio; in a browser on the canvas
// and Web Audio.
// Prints "sdl_check: ok ..." (and puts it in the page title) when everything works.
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_mixer.h>
#include <SDL_ttf.h>
#include <emscripten.h>

#include <cstdio>
#include <string>

namespace {

SDL_Renderer* renderer = nullptr;
SDL_Texture* image = nullptr;
SDL_Texture* text = nullptr;
SDL_Rect imageRect{}, textRect{};
bool browser = false;

void Report(const std::string& line) {
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
    if (browser) {
        EM_ASM({ document.title = UTF8ToString($0); }, line.c_str());
    }
}

int Fail(const std::string& what) {
    Report("sdl_check: FAILED " + what + ": " + SDL_GetError());
    return 1;
}

void Draw() {
    SDL_SetRenderDrawColor(renderer, 20, 30, 60, 255);
    SDL_RenderClear(renderer);
    SDL_RenderCopy(renderer, image, nullptr, &imageRect);
    SDL_RenderCopy(renderer, text, nullptr, &textRect);
    SDL_RenderPresent(renderer);
}

// Pixels in the text's box that differ from the background: the glyphs were drawn.
int InkedPixels() {
    std::string pixels(static_cast<size_t>(textRect.w) * textRect.h * 4, '\0');
    if (SDL_RenderReadPixels(renderer, &textRect, SDL_PIXELFORMAT_RGBA32, pixels.data(),
                             textRect.w * 4) != 0) {
        return -1;
    }
    int inked = 0;
    for (size_t i = 0; i < pixels.size(); i += 4) {
        if (static_cast<unsigned char>(pixels[i]) > 128) ++inked;
    }
    return inked;
}

}  // namespace

int main() {
    // Unformatted: clang-format would split the JavaScript's !== into "!= =".
    // clang-format off
    browser = EM_ASM_INT({ return typeof document !== 'undefined'; });
    // clang-format on
    if (!browser) {
        SDL_setenv("SDL_VIDEODRIVER", "dummy", 1);
        SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
    }
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_AUDIO) != 0) return Fail("SDL_Init");
    SDL_Window* window = SDL_CreateWindow("sdl_check", SDL_WINDOWPOS_UNDEFINED,
                                          SDL_WINDOWPOS_UNDEFINED, 360, 640, 0);
    if (!window) return Fail("window");
    renderer = SDL_CreateRenderer(window, -1, 0);
    if (!renderer) return Fail("renderer");
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(renderer, &info);

    if ((IMG_Init(IMG_INIT_PNG) & IMG_INIT_PNG) == 0) return Fail("IMG_Init");
    SDL_Surface* picture = IMG_Load("/check/image.png");
    if (!picture) return Fail("IMG_Load");
    imageRect = {20, 20, picture->w, picture->h};
    image = SDL_CreateTextureFromSurface(renderer, picture);
    SDL_FreeSurface(picture);

    if (TTF_Init() != 0) return Fail("TTF_Init");
    TTF_Font* font = TTF_OpenFontIndex("/check/font.otf", 32, 0);
    if (!font) return Fail("TTF_OpenFont");
    for (Uint32 c : {U'狐', U'岭', U'…', U'?'}) {
        if (!TTF_GlyphIsProvided32(font, c)) return Fail("glyph missing");
    }
    // A bold line must step by the regular advances, as on the desktop (HarfBuzz): the
    // layouts measure bold text that way.
    TTF_Font* bold = TTF_OpenFontIndex("/check/font.otf", 32, 0);
    if (!bold) return Fail("TTF_OpenFont(bold)");
    TTF_SetFontStyle(bold, TTF_STYLE_BOLD);
    const char* title = "金币不足，任务失败";
    int advances = 0;
    for (Uint32 c : {U'金', U'币', U'不', U'足', U'，', U'任', U'务', U'失', U'败'}) {
        int advance = 0;
        TTF_GlyphMetrics32(font, c, nullptr, nullptr, nullptr, nullptr, &advance);
        advances += advance;
    }
    int boldWidth = 0, boldHeight = 0;
    TTF_SizeUTF8(bold, title, &boldWidth, &boldHeight);
    if (boldWidth - advances > 6 || advances - boldWidth > 6) {
        return Fail("bold line " + std::to_string(boldWidth) + " px wide, advances " +
                    std::to_string(advances) + " px");
    }
    TTF_CloseFont(bold);

    SDL_Surface* line = TTF_RenderUTF8_Blended(font, "狐岭 Fennicrest 123…", {255, 255, 255, 255});
    if (!line) return Fail("TTF_Render");
    textRect = {20, 300, line->w, line->h};
    text = SDL_CreateTextureFromSurface(renderer, line);
    SDL_FreeSurface(line);

    const int mixFlags = Mix_Init(MIX_INIT_OGG);
    if ((mixFlags & MIX_INIT_OGG) == 0) return Fail("Mix_Init(OGG)");
    // Node has no audio device (and the dummy one wants a thread): chunks need one.
    std::string audio = "none (node)";
    if (browser) {
        if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) return Fail("Mix_OpenAudio");
        Mix_Chunk* chunk = Mix_LoadWAV("/check/sound.wav");
        if (!chunk) return Fail("Mix_LoadWAV");
        Mix_VolumeChunk(chunk, 0);
        Mix_PlayChannel(-1, chunk, 0);
        // The page's sounds may come as OGG (stb_vorbis): as a chunk and as music.
        Mix_Chunk* ogg = Mix_LoadWAV("/check/sound.ogg");
        if (!ogg) return Fail("Mix_LoadWAV(OGG)");
        Mix_Music* music = Mix_LoadMUS("/check/sound.ogg");
        if (!music) return Fail("Mix_LoadMUS(OGG)");
        Mix_VolumeMusic(0);
        if (Mix_PlayMusic(music, -1) != 0) return Fail("Mix_PlayMusic");
        audio = std::to_string(chunk->alen) + "B ogg=" + std::to_string(ogg->alen) + "B";
    }

    Draw();
    const int inked = InkedPixels();
    if (inked <= 0) return Fail("no text on screen (" + std::to_string(inked) + ")");

    Report("sdl_check: ok renderer=" + std::string(info.name) +
           " image=" + std::to_string(imageRect.w) + "x" + std::to_string(imageRect.h) +
           " text=" + std::to_string(textRect.w) + "x" + std::to_string(textRect.h) +
           " inked=" + std::to_string(inked) + " chunk=" + audio);
    if (browser) {
        // Keep drawing so a screenshot sees the frame.
        emscripten_set_main_loop(Draw, 0, 0);
    }
    return 0;
}
