// fennicrest: the game window. It opens on the start screen, which logs the player in and goes
// on to the menu; the menu starts a new run of a chosen level or continues the stored one.
#include <spdlog/spdlog.h>
#include <CLI/CLI.hpp>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "app/CliChecks.h"
#include "core/HeadlessScreens.h"
#include "data/GameTables.h"
#include "engine/App.h"
#include "engine/HostPlatform.h"
#include "engine/Preferences.h"
#include "engine/Random.h"
#include "engine/Scheduler.h"
#include "engine/headless/HeadlessApp.h"
#include "ui/Autoplay.h"
#include "ui/MainScene.h"
#include "ui/MenuScene.h"
#include "ui/SplashScene.h"

using namespace com::ostrune::fennicrest;

namespace {

// Turns the command line into AppOptions and the options of three scenes, registers the scenes,
// then starts on the splash scene, either in a window through App or in the frame loop of
// RunHeadless. An autoplayed run ends in a callback that sets a static quit flag and exit code:
// the headless loop polls the flag, the window is closed by App::Quit. The process returns 2 for a
// refused command line and 1 for an exception, a failed autoplay or, headless, a failed routine.
struct GameArgs {
    std::string autoplay;  // policy; empty when the player plays
    bool autoplayOn = false;
    int level = 1;  // the level autoplay starts from the menu
    double timeScale = 1;
    double quitAfter = 0;
    std::string captureDir;
    int captureEvery = 60;
    bool stats = false;
    std::string dataDir;
    std::string tables;
    uint64_t seed = 0;
    // Tells a given seed of 0 from no seed, for which the clock is used.
    bool seeded = false;
    bool headless = false;
    std::vector<int> windowSize;  // width, height in screen points
    bool fullscreen = false;
};

// The headless backend: the same scene and routines without a window, as fast as it goes.
int RunHeadless(const AppOptions& options, const bool& quit, const int& exitCode) {
    using Clock = std::chrono::steady_clock;
    auto ms = [](Clock::duration d) {
        return std::chrono::duration<double, std::milli>(d).count();
    };
    // Taken before the app is built, so the first-frame time includes construction, preferences
    // and Start. The quit-after limit counts from here too.
    auto started = Clock::now();
    HeadlessApp app(options);
    // As the window does: the stored preferences live beside the archive.
    Preferences::Instance().AttachFile(HostPlatform::DataFolder() / "prefs.json");
    app.Start(options.firstScene);
    double firstFrameMs = ms(Clock::now() - started);
    std::vector<double> frameMs;
    int code = 0;
    // quit refers to the static flag in main, which the autoplay callback sets during a Step; a
    // copy would never change.
    while (!quit) {
        auto frameStart = Clock::now();
        app.Step(1);
        frameMs.push_back(ms(Clock::now() - frameStart));
        // Real time, whatever the time scale: 2 stops the loop once 2000 ms have passed, after the
        // frame in hand. 0 sets no limit.
        if (options.quitAfter > 0 && ms(Clock::now() - started) >= options.quitAfter * 1000) break;
        if (auto& error = Scheduler::Instance().LastError()) {
            spdlog::error("{} failed: {}", error->Routine, error->Message);
            code = 1;
            break;
        }
    }
    // Read only after the loop, since the callback may set it in the last frame. A routine's
    // failure keeps its own 1.
    if (code == 0) code = exitCode;
    if (options.stats && !frameMs.empty()) {
        std::sort(frameMs.begin(), frameMs.end());
        // The rank is rounded down: of 200 sorted frames the median is index 99 (99.5) and p99 is
        // index 197 (197.01). With no frames size() - 1 would wrap around, hence the check for
        // empty above.
        auto at = [&](double q) { return frameMs[static_cast<size_t>(q * (frameMs.size() - 1))]; };
        std::printf(
            "first frame: %.1f ms\nframe work: median %.3f ms, p99 %.3f ms over %zu frames\n",
            firstFrameMs, at(0.5), at(0.99), frameMs.size());
    }
    return code;
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App cli{"Fennicrest: a slot-machine roguelike deck-builder"};
    GameArgs args;
    // The option is kept because its count, not its text, tells whether autoplay was asked for:
    // the policy may be left out.
    auto* autoplay =
        cli.add_option("--autoplay", args.autoplay,
                       "Play one run by itself through the screen, picking offers by a policy")
            ->expected(0, 1)
            ->default_str("first")
            ->check(CLI::IsMember({"first", "greedy", "pass", "random"}));
    cli.add_option("--level", args.level, "The level autoplay starts from the menu")
        ->check(Positive());
    cli.add_option("--time-scale", args.timeScale, "Run the whole game this many times faster")
        ->check(Positive());
    cli.add_option("--quit-after", args.quitAfter, "Quit after this many seconds")
        ->check(NotNegative());
    cli.add_option("--capture", args.captureDir, "Write frames as PNG into this folder")
        ->check(FolderToWrite());
    cli.add_option("--every", args.captureEvery, "Capture every N-th frame")->check(Positive());
    cli.add_flag("--stats", args.stats,
                 "Print the time to the first frame and the time per frame when closing");
    cli.add_option("--data-dir", args.dataDir, "Keep the archive and preferences in this folder")
        ->check(FolderToWrite());
    cli.add_option("--tables", args.tables, "Folder holding the eight table files");
    auto* seed = cli.add_option("--seed", args.seed, "Random seed")->check(SeedNumber());
    cli.add_flag("--headless", args.headless, "No window: run the game on the headless backend");
    cli.add_option("--window", args.windowSize, "Window size in points: --window 720 1280")
        ->expected(2)
        ->check(Positive());
    cli.add_flag("--fullscreen", args.fullscreen, "Start in fullscreen (F11 toggles)");
    try {
        cli.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // exit prints the help or the error and gives 0 for help. Its other codes become 2, which
        // keeps them apart from the 1 of a failed run.
        int code = cli.exit(e);
        return code == 0 ? 0 : 2;
    }
    args.autoplayOn = autoplay->count() > 0;
    if (args.autoplayOn && args.autoplay.empty()) args.autoplay = "first";
    args.seeded = seed->count() > 0;

    try {
        if (!args.tables.empty()) GameTables::Instance().LoadFromDirectory(args.tables);
        if (args.seeded)
            EngineRandom::Instance().Seed(args.seed);
        else
            EngineRandom::Instance().Seed(
                static_cast<uint64_t>(std::chrono::system_clock::now().time_since_epoch().count()));

        AppOptions options;
        options.firstScene = SplashScene::SceneName;
        options.timeScale = args.timeScale;
        options.quitAfter = args.quitAfter;
        options.captureDir = args.captureDir;
        options.captureEvery = args.captureEvery;
        options.stats = args.stats;
        options.fullscreen = args.fullscreen;
        // Either empty or exactly two values, as the option expects; when empty, AppOptions keeps
        // its own size.
        if (args.windowSize.size() == 2) {
            options.windowWidth = args.windowSize[0];
            options.windowHeight = args.windowSize[1];
        }
        if (!args.dataDir.empty()) {
            // FolderToWrite lets a missing folder pass, so it is made here; one that exists is
            // left as it is.
            std::filesystem::create_directories(args.dataDir);
            options.dataFolder = args.dataDir;
        }

        // Static: in a browser the frames run after main has returned.
        static bool quit = false;
        static int exitCode = 0;
        MainScene::Options scene;
        scene.tablesDir = args.tables;
        scene.backgroundSaves = !args.headless;
        SplashScene::Options splash;
        splash.tablesDir = args.tables;
        splash.autoplay = args.autoplayOn;
        MenuScene::Options menu;
        menu.tablesDir = args.tables;
        if (args.autoplayOn) {
            scene.autoplay = true;
            // The name is one of the four the option accepts, or the "first" filled in above.
            ParseChoosePolicy(args.autoplay, scene.policy);
            // From the menu: new game, the level, one run; back in the menu the window closes.
            menu.autoplay = std::make_shared<Autoplay::MenuPlan>();
            menu.autoplay->level = args.level;
            menu.autoplay->pause = scene.autoplayPause;
            // headless is captured by value because the callback can outlive args; quit and
            // exitCode are static and need no capture.
            menu.onAutoplayDone = [headless = args.headless](bool ok) {
                quit = true;
                if (!ok) exitCode = 1;
                if (!headless) App::Quit();
            };
            // Copies the callback, so it has to come after onAutoplayDone is set: an empty
            // function would throw when called. Giving up counts as a failed run.
            splash.onAutoplayGaveUp = [done = menu.onAutoplayDone] { done(false); };
        }
        SplashScene::Register(splash);
        MainScene::Register(scene);
        MenuScene::Register(menu);

        if (args.headless) return RunHeadless(options, quit, exitCode);
        App app;
        int code = app.Run(options);
        // The window's own failure code wins; otherwise the autoplay result decides.
        return code == 0 ? exitCode : code;
    } catch (const std::exception& e) {
        std::cerr << "fennicrest: " << e.what() << "\n";
        return 1;
    }
}
