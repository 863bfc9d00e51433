#include "engine/App.h"

#include "engine/sdl/DriverAllocations.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include "engine/Assets.h"
#include "engine/Audio.h"
#include "engine/FrameLoop.h"
#include "engine/HostPlatform.h"
#include "engine/Input.h"
#include "engine/Preferences.h"
#include "engine/Scene.h"
#include "engine/Scheduler.h"
#include "engine/TextFocus.h"
#include "engine/WindowFit.h"
#include "engine/sdl/SdlAtlases.h"
#include "engine/sdl/SdlAudio.h"
#include "engine/sdl/SdlFonts.h"
#include "engine/sdl/SdlPlatform.h"
#include "engine/sdl/SdlTextCache.h"
#include "engine/sdl/SdlUiRenderer.h"
#include "engine/web/BrowserPage.h"
#include "engine/web/ScreenKeyboard.h"
#ifdef __EMSCRIPTEN__
#include "engine/web/BrowserLoop.h"
#endif

namespace com::ostrune::fennicrest {

bool& QuitRequested();

namespace {

using Clock = std::chrono::steady_clock;
// As near to the process start as a library can see: time to first frame counts from here.
const Clock::time_point ProcessStart = Clock::now();

double Milliseconds(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

double Percentile(std::vector<double> values, double q) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    const std::size_t index =
        std::min(values.size() - 1, static_cast<std::size_t>(q * (values.size() - 1) + 0.5));
    return values[index];
}

// The window, its renderer and what draws into it; torn down in reverse.
struct Window {
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    SdlAtlases* atlases = nullptr;
    std::unique_ptr<SdlFonts> fonts;
    std::unique_ptr<SdlTextCache> texts;
    std::unique_ptr<SdlUiRenderer> ui;
    // The frame on screen, to tell whether the next one differs; damaged forces a redraw.
    std::uint64_t shown = 0;
    bool damaged = true;

    ~Window() {
        ui.reset();
        texts.reset();
        if (atlases) atlases->Release();
        if (renderer) SDL_DestroyRenderer(renderer);
        if (window) SDL_DestroyWindow(window);
    }

    Viewport Fit() const {
        int w = 0, h = 0;
        SDL_GetRendererOutputSize(renderer, &w, &h);
        return Viewport::Fit(w, h);
    }

    // Window points (mouse) to logical units, through the high-DPI ratio and the letterbox.
    Vec2 FromWindow(int x, int y) const {
        int ww = 1, wh = 1;
        SDL_GetWindowSize(window, &ww, &wh);
        const Viewport v = Fit();
        return v.ToLogical(x * static_cast<float>(v.outputW) / std::max(ww, 1),
                           y * static_cast<float>(v.outputH) / std::max(wh, 1));
    }

    // Touch positions come normalised to the window.
    Vec2 FromTouch(float x, float y) const {
        const Viewport v = Fit();
        return v.ToLogical(x * v.outputW, y * v.outputH);
    }
};

// The colour the scene's screen is filled with: the plain colour of the root or of the layout
// under it (black when it draws a picture or nothing).
Color GroundOf(const UiNode& root) {
    const UiNode* node = &root;
    for (int depth = 0; node && depth < 2; ++depth) {
        if (node->Image && node->Image->sprite.empty() && node->Image->color.a > 0.99f)
            return node->Image->color;
        node = node->Children().empty() ? nullptr : node->Children().front().get();
    }
    return Color{0, 0, 0, 1};
}

Uint8 ToByte(float c) {
    return static_cast<Uint8>(std::lround(std::clamp(c, 0.0f, 1.0f) * 255));
}

bool SaveFrame(SDL_Renderer* renderer, const Viewport& v, const std::filesystem::path& file) {
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormat(0, v.outputW, v.outputH, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!surface) return false;
    bool ok = SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, surface->pixels,
                                   surface->pitch) == 0 &&
              IMG_SavePNG(surface, file.string().c_str()) == 0;
    if (!ok) spdlog::warn("Could not write {}: {}", file.string(), SDL_GetError());
    SDL_FreeSurface(surface);
    return ok;
}

void ToggleFullscreen(SDL_Window* window) {
    const bool full = SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP;
    SDL_SetWindowFullscreen(window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
}

// Editing keys while a text field has the focus; false for keys that are not editing keys.
bool QueueEditKey(const SDL_Keysym& key, Input& input) {
    const bool shift = key.mod & KMOD_SHIFT;
    const bool ctrl = key.mod & (KMOD_CTRL | KMOD_GUI);
    auto edit = [&](EditKey k) {
        input.Queue({Input::EventKind::Edit, {}, {}, static_cast<int>(k), shift});
        return true;
    };
    switch (key.sym) {
        case SDLK_BACKSPACE:
            return edit(EditKey::Backspace);
        case SDLK_DELETE:
            return edit(EditKey::Delete);
        case SDLK_LEFT:
            return edit(EditKey::Left);
        case SDLK_RIGHT:
            return edit(EditKey::Right);
        case SDLK_HOME:
            return edit(EditKey::Home);
        case SDLK_END:
            return edit(EditKey::End);
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return edit(EditKey::Enter);
        case SDLK_a:
            return ctrl && edit(EditKey::SelectAll);
        case SDLK_c:
            return ctrl && edit(EditKey::Copy);
        case SDLK_x:
            return ctrl && edit(EditKey::Cut);
        case SDLK_v:
            return ctrl && edit(EditKey::Paste);
        case SDLK_SPACE:
            return true;  // typed as text
        default:
            return false;
    }
}

// The system's input method runs only while a text field has the focus; the clipboard is SDL's.
void ConnectTextInput() {
    SDL_StopTextInput();
    auto& focus = TextFocus::Instance();
    focus.OnImeChanged = [](bool on) {
        if (on)
            SDL_StartTextInput();
        else
            SDL_StopTextInput();
        ShowScreenKeyboard(on);
    };
    focus.GetClipboard = [] {
        std::string text;
        if (char* clip = SDL_GetClipboardText()) {
            text = clip;
            SDL_free(clip);
        }
        return text;
    };
    focus.SetClipboard = [](const std::string& text) { SDL_SetClipboardText(text.c_str()); };
}

// Turns SDL events into queued input; false when the window closes.
bool PollEvents(Window& w, SDL_FingerID& finger, bool& fingerDown) {
    auto& input = Input::Instance();
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT:
                return false;
            case SDL_WINDOWEVENT:
                // Uncovered or resized: what was presented may be gone.
                w.damaged = true;
                break;
            case SDL_TEXTINPUT:
                input.Queue({Input::EventKind::Text, {}, e.text.text});
                break;
            case SDL_TEXTEDITING:
                input.Queue({Input::EventKind::Compose, {}, e.edit.text});
                break;
            case SDL_KEYDOWN:
                if (TextFocus::Instance().Focused() && QueueEditKey(e.key.keysym, input)) break;
                if (e.key.repeat) break;
                if (e.key.keysym.sym == SDLK_F11) ToggleFullscreen(w.window);
                if (e.key.keysym.sym == SDLK_SPACE) input.Queue({Input::EventKind::Space, {}});
                // The phone's back key is Escape.
                if (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_AC_BACK)
                    input.Queue({Input::EventKind::Escape, {}});
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
                if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) {
                    break;
                }
                input.Queue({e.type == SDL_MOUSEBUTTONDOWN ? Input::EventKind::PointerDown
                                                           : Input::EventKind::PointerUp,
                             w.FromWindow(e.button.x, e.button.y)});
                break;
            case SDL_MOUSEWHEEL: {
                if (e.wheel.which == SDL_TOUCH_MOUSEID) break;
                // SDL counts away from the player as positive; lists count towards their end.
                const int notches =
                    e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? e.wheel.y : -e.wheel.y;
                if (notches != 0) input.Queue({Input::EventKind::Wheel, {}, {}, notches});
                break;
            }
            case SDL_MOUSEMOTION:
                if (e.motion.which == SDL_TOUCH_MOUSEID) break;
                input.Queue({Input::EventKind::PointerMove, w.FromWindow(e.motion.x, e.motion.y)});
                break;
            case SDL_FINGERDOWN:
                // One pointer: the first finger down owns it until it lifts.
                if (fingerDown) break;
                fingerDown = true;
                finger = e.tfinger.fingerId;
                input.Queue({Input::EventKind::PointerDown, w.FromTouch(e.tfinger.x, e.tfinger.y)});
                break;
            case SDL_FINGERMOTION:
                if (!fingerDown || e.tfinger.fingerId != finger) break;
                input.Queue({Input::EventKind::PointerMove, w.FromTouch(e.tfinger.x, e.tfinger.y)});
                break;
            case SDL_FINGERUP:
                if (!fingerDown || e.tfinger.fingerId != finger) break;
                fingerDown = false;
                input.Queue({Input::EventKind::PointerUp, w.FromTouch(e.tfinger.x, e.tfinger.y)});
                break;
            default:
                break;
        }
    }
    return true;
}

// How long an unchanged frame may wait for input before the game looks again: routines
// waiting on a condition are polled this often while nothing moves.
constexpr double IdlePollSeconds = 0.1;
// Frames that move are paced to this rate when the present does not wait for the display.
constexpr double MovingFrameSeconds = 1.0 / 60.0;

// Sleeps until `deadline` or the next input, whichever comes first.
void WaitForInputUntil(Clock::time_point deadline) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    if (left.count() > 0) SDL_WaitEventTimeout(nullptr, static_cast<int>(left.count()));
}

// After a frame: an unchanged one sleeps until input, the next clock wait of a routine or the
// idle poll; a changed one keeps to the frame rate (a present that waited for the display has
// used its time already). Captures draw every frame, as before.
void Pace(const AppOptions& options, bool drawn, Clock::time_point frameStart) {
    if (!options.captureDir.empty()) return;
    double seconds = MovingFrameSeconds;
    if (!drawn) {
        const double scale = options.timeScale > 0 ? options.timeScale : 1.0;
        seconds = std::clamp(Scheduler::Instance().SecondsToNextTimedWake() / scale,
                             MovingFrameSeconds, IdlePollSeconds);
    }
    WaitForInputUntil(frameStart + std::chrono::duration_cast<Clock::duration>(
                                       std::chrono::duration<double>(seconds)));
}

// The frame loop, one frame per call of Step, so that the desktop can drive it with its own
// pacing and a browser from its animation frames.
class FrameRunner {
  public:
    FrameRunner(const AppOptions& options, Window& w, AppStats& stats)
        : _options(options), _w(w), _stats(stats) {}

    // Loads the first scene; false when it did not load.
    bool Begin() {
        auto& scenes = SceneManager::Instance();
        scenes.LoadSceneAtOnce(_options.firstScene);
        scenes.EndOfFrame();
        if (!scenes.Current()) {
            spdlog::error("The first scene \"{}\" did not load", _options.firstScene);
            return false;
        }
        if (!_options.captureDir.empty()) {
            std::error_code error;
            std::filesystem::create_directories(_options.captureDir, error);
        }
        _work.reserve(1 << 16);
        _loopStart = _last = Clock::now();
        _stats = {};
        return true;
    }

    // Runs and draws one frame; false once the loop should end (closed, quit, limits).
    bool Step() {
        if (QuitRequested()) return false;
        if (!PollEvents(_w, _finger, _fingerDown)) return false;
        auto& scenes = SceneManager::Instance();
        const auto now = Clock::now();
        // A stalled frame (a window drag, a debugger) must not fast-forward the game.
        const double real = _frame == 0
                                ? 1.0 / 60.0
                                : std::min(0.1, std::chrono::duration<double>(now - _last).count());
        _last = now;

        const auto workStart = Clock::now();
        FrameLoop::RunFrame(real * _options.timeScale);
        const auto drawStart = Clock::now();
        const Viewport viewport = _w.Fit();
        Scene* scene = scenes.Current();
        const float fade = scenes.FadeAlpha();
        std::uint32_t fadeBits = 0;
        std::memcpy(&fadeBits, &fade, sizeof fadeBits);
        const std::uint64_t print =
            (scene ? _w.ui->Fingerprint(scene->Root(), viewport) : 0) ^ fadeBits;
        const bool capturing = !_options.captureDir.empty();
        const bool draw = capturing || _w.damaged || print != _w.shown;
        if (draw) {
            // The sides of a wider window and the ends of a taller one take the scene's ground,
            // at the window's full size; the controls stay on the 9:16 screen.
            const Color ground = scene ? GroundOf(scene->Root()) : Color{0, 0, 0, 1};
            SDL_SetRenderDrawColor(_w.renderer, ToByte(ground.r), ToByte(ground.g),
                                   ToByte(ground.b), 255);
            SDL_RenderClear(_w.renderer);
            SDL_SetRenderDrawColor(_w.renderer, 24, 22, 30, 255);
            const SDL_FRect screen{viewport.offsetX, viewport.offsetY,
                                   LogicalWidth * viewport.scale, LogicalHeight * viewport.scale};
            SDL_RenderFillRectF(_w.renderer, &screen);
            if (scene) _w.ui->Draw(scene->Root(), viewport);
            _w.ui->DrawFade(fade, viewport);
            _w.shown = print;
            _w.damaged = false;
            ++_stats.drawn;
        }
        const auto workEnd = Clock::now();
        if (Milliseconds(workEnd - workStart) > 8) {
            spdlog::debug("Slow frame {}: update {:.2f} ms, draw {:.2f} ms", _frame,
                          Milliseconds(drawStart - workStart), Milliseconds(workEnd - drawStart));
        }
        if (_frame > 0) _work.push_back(Milliseconds(workEnd - workStart));

        if (capturing && _frame % std::max(1, _options.captureEvery) == 0) {
            char name[32];
            std::snprintf(name, sizeof name, "frame_%06lld.png", static_cast<long long>(_frame));
            SaveFrame(_w.renderer, viewport, _options.captureDir / name);
        }
        if (draw) SDL_RenderPresent(_w.renderer);
        if (_frame == 0) {
            _stats.firstFrameMs = Milliseconds(Clock::now() - ProcessStart);
            spdlog::info("First frame after {:.1f} ms", _stats.firstFrameMs);
            OnFirstBrowserFrame(_options.firstScene);
        }
        if (Scene* shownScene = scenes.Current(); shownScene && scenes.FadeAlpha() <= 0) {
            // The first frame each screen is shown in full, counted from the process start.
            auto& shown = _stats.sceneFirstFrames;
            const std::string name = shownScene->Name();
            if (shown.empty() || std::none_of(shown.begin(), shown.end(),
                                              [&](const auto& s) { return s.first == name; }))
                shown.emplace_back(name, Milliseconds(Clock::now() - ProcessStart));
        }
        FrameLoop::EndFrame();
        _w.texts->EndFrame();
        ++_frame;
        // A scene switched at the end of the frame shows at once.
        if (scenes.Current() != scene) _w.damaged = true;
        _lastDrawn = draw || _w.damaged || scenes.Fading();
        _lastStart = workStart;
        if (_options.quitAfterFrames > 0 && _frame >= _options.quitAfterFrames) return false;
        return !(_options.quitAfter > 0 &&
                 std::chrono::duration<double>(Clock::now() - _loopStart).count() >=
                     _options.quitAfter);
    }

    // Sleeps as the last frame asks (desktop only: a browser paces by its animation frames).
    void PaceNextFrame() const { Pace(_options, _lastDrawn, _lastStart); }

    // The frame figures of the loop so far.
    void Finish() {
        _stats.frames = static_cast<int>(_work.size());
        _stats.medianMs = Percentile(_work, 0.5);
        _stats.p99Ms = Percentile(_work, 0.99);
    }

  private:
    const AppOptions& _options;
    Window& _w;
    AppStats& _stats;
    std::vector<double> _work;
    Clock::time_point _loopStart, _last, _lastStart;
    SDL_FingerID _finger = 0;
    bool _fingerDown = false;
    bool _lastDrawn = true;
    std::int64_t _frame = 0;
};

// Opens the window, its renderer, fonts and text cache; false (logged) when there is none.
bool OpenWindow(const AppOptions& options, Window& w) {
    Uint32 flags = SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_RESIZABLE;
    if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    // Never larger than the display can show: a taller window would hide its bottom controls.
    SDL_Rect usable{};
    WindowSize size{options.windowWidth, options.windowHeight};
    if (!options.fullscreen && SDL_GetDisplayUsableBounds(0, &usable) == 0) {
        const WindowSize fitted = FitWindowToArea(size, {usable.w, usable.h});
        if (fitted.w != size.w || fitted.h != size.h)
            spdlog::info("Window {}x{} shrunk to {}x{} to fit the display", size.w, size.h,
                         fitted.w, fitted.h);
        size = fitted;
    }
    w.window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                SDL_WINDOWPOS_CENTERED, size.w, size.h, flags);
    if (!w.window) {
        spdlog::error("No window: {}", SDL_GetError());
        return false;
    }
    const Uint32 vsync = options.vsync ? SDL_RENDERER_PRESENTVSYNC : 0;
    w.renderer = SDL_CreateRenderer(w.window, -1, SDL_RENDERER_ACCELERATED | vsync);
    if (!w.renderer) w.renderer = SDL_CreateRenderer(w.window, -1, SDL_RENDERER_SOFTWARE);
    if (!w.renderer) {
        spdlog::error("No renderer: {}", SDL_GetError());
        return false;
    }
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(w.renderer, &info);
    spdlog::info("Renderer {}", info.name);
    SDL_SetRenderDrawBlendMode(w.renderer, SDL_BLENDMODE_BLEND);
    int face = 0;
    const auto fontPath = App::ResolveFontPath(options, &face);
    w.fonts = std::make_unique<SdlFonts>();
    w.fonts->Open(fontPath, face);
    w.texts = std::make_unique<SdlTextCache>(w.renderer, *w.fonts);
    w.ui = std::make_unique<SdlUiRenderer>(w.renderer, *w.fonts, *w.texts, *w.atlases);
    ITextMeasurer::SetCurrent(w.fonts.get());
    Audio::SetBackend(std::make_unique<SdlAudio>());
    ConnectTextInput();
    return true;
}

// Everything a running window owns. It lives on the heap: a browser calls the frames after
// Run has handed control back to it.
struct Session {
    AppOptions options;
    std::unique_ptr<SdlAtlases> atlases = std::make_unique<SdlAtlases>();
    std::unique_ptr<Window> window;
    std::unique_ptr<FrameRunner> runner;
    AppStats stats;
};

void PrintStats(const AppStats& stats) {
    std::printf("first frame: %.1f ms\n", stats.firstFrameMs);
    std::printf("frame work: median %.3f ms, p99 %.3f ms over %d frames\n", stats.medianMs,
                stats.p99Ms, stats.frames);
    std::printf("frames drawn: %d (unchanged frames are not drawn again)\n", stats.drawn);
    for (const auto& [scene, ms] : stats.sceneFirstFrames)
        std::printf("first frame of \"%s\": %.1f ms\n", scene.c_str(), ms);
    std::fflush(stdout);
}

// The scenes, routines and window go, then the libraries.
void CloseSession(std::unique_ptr<Session> session) {
    SceneManager::Instance().Unload();
    Scheduler::Instance().StopAll();
    Input::Instance().Reset();
    TextFocus::Instance() = TextFocus{};
    ITextMeasurer::SetCurrent(nullptr);
    Audio::SetBackend(nullptr);
    session->runner.reset();
    session->window.reset();
    IMG_Quit();
    TTF_Quit();
    SDL_Quit();
}

}  // namespace

int App::Run(const AppOptions& options) {
    QuitRequested() = false;
#ifndef __EMSCRIPTEN__
    HostPlatform::Install(&SdlPlatform::Instance());
#endif
    if (!options.assetsDir.empty()) SetAssetsDir(options.assetsDir);
    if (!options.dataFolder.empty()) HostPlatform::SetDataFolder(options.dataFolder);

    auto session = std::make_unique<Session>();
    session->options = options;
    IMG_Init(IMG_INIT_PNG);
    session->atlases->Preload();

    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
    // Touch is handled as touch; mouse events it would also send are ignored.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    // The driver allocates while it starts and while it draws; the headless tests leak-check
    // everything above the platform.
    [[maybe_unused]] DriverAllocations platform;
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        spdlog::error("SDL could not start: {}", SDL_GetError());
        return 1;
    }
    if (TTF_Init() != 0) spdlog::warn("SDL_ttf could not start: {}", TTF_GetError());

    Preferences::Instance().AttachFile(HostPlatform::DataFolder() / "prefs.json");

    session->window = std::make_unique<Window>();
    session->window->atlases = session->atlases.get();
    if (!OpenWindow(session->options, *session->window)) {
        CloseSession(std::move(session));
        return 1;
    }
    session->runner =
        std::make_unique<FrameRunner>(session->options, *session->window, session->stats);
    if (!session->runner->Begin()) {
        CloseSession(std::move(session));
        return 1;
    }
#ifdef __EMSCRIPTEN__
    // The browser owns the loop from here: a frame per animation frame until the game ends.
    RunOnAnimationFrames([s = session.release()]() {
        if (s->runner->Step()) return true;
        s->runner->Finish();
        if (s->options.stats) PrintStats(s->stats);
        spdlog::info("The game has ended");
        CloseSession(std::unique_ptr<Session>(s));
        return false;
    });
    return 0;
#else
    while (session->runner->Step()) session->runner->PaceNextFrame();
    session->runner->Finish();
    _stats = session->stats;
    CloseSession(std::move(session));
    if (options.stats) PrintStats(_stats);
    return 0;
#endif
}

}  // namespace com::ostrune::fennicrest
