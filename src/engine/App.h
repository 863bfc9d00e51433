#pragma once
#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace com::ostrune::fennicrest {

class UiNode;

struct AppOptions {
    std::string firstScene = "splash";
    std::string title = "Fennicrest";
    int windowWidth = 540, windowHeight = 960;
    bool fullscreen = false;
    bool vsync = true;
    // Print time to first frame and the game's own time per frame (median, p99) at exit.
    bool stats = false;
    // Write every `captureEvery`-th frame as PNG into this folder (empty: no capture).
    std::filesystem::path captureDir;
    int captureEvery = 60;
    // Quit after this many real seconds (0: run until closed).
    double quitAfter = 0;
    // Quit after this many frames (0: no limit); for tests and captures.
    int quitAfterFrames = 0;
    // Multiplies every frame's delta: the whole game, real-time waits included, runs faster.
    double timeScale = 1;
    // CJK font; empty picks Noto Sans CJK, else WenQuanYi. Face 2 of the Noto collection is SC.
    std::filesystem::path fontPath;
    int fontIndex = -1;                // -1: the default face of the chosen font
    std::filesystem::path assetsDir;   // empty: the build's assets
    std::filesystem::path dataFolder;  // empty: SDL's pref folder for ostrune/fennicrest
};

// Frame times gathered for --stats, in milliseconds.
struct AppStats {
    double firstFrameMs = 0;
    double medianMs = 0, p99Ms = 0;
    int frames = 0;
    int drawn = 0;
    // The first frame each scene was shown in full (after its fade), from the process start.
    std::vector<std::pair<std::string, double>> sceneFirstFrames;
};

// The main loop with a window: SDL_Renderer at 720x1280 logical, letterboxed, sharp on high-DPI.
// What the process knows of its machine (data folder, device, version) is HostPlatform's.
class App {
  public:
    // Returns the process exit code. Loads options.firstScene before the first frame.
    int Run(const AppOptions& options);
    const AppStats& Stats() const { return _stats; }

    // Space presses this button node (the spin button).
    static void SetSpaceTarget(UiNode* node);
    static void SetEscapeHandler(std::function<void()> handler);
    // Ends the main loop after the current frame.
    static void Quit();
    // The font the window would use for `options` (the setting, or the first CJK font found).
    static std::filesystem::path ResolveFontPath(const AppOptions& options, int* faceIndex);

  private:
    AppStats _stats;
};

}  // namespace com::ostrune::fennicrest
