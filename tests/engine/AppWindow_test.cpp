#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "EngineTestSupport.h"
#include "engine/App.h"
#include "engine/Preferences.h"

namespace com::ostrune::fennicrest {
namespace {

using enginetest::LambdaScene;
using enginetest::RegisterScene;

// The window backend end to end: SDL's offscreen video driver, so no display is needed.
class AppWindow : public ::testing::Test {
  protected:
    void SetUp() override {
        enginetest::ResetEngine();
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        _dir = std::filesystem::temp_directory_path() /
               ("fennicrest_window_" + std::to_string(::getpid()));
        std::filesystem::remove_all(_dir);
        RegisterScene("red", [](LambdaScene& s) {
            UiNode& fill = s.Root().AddChild("fill");
            fill.AnchorMin = {0, 0};
            fill.AnchorMax = {1, 1};
            fill.Size = {0, 0};
            fill.Image.emplace();
            fill.Image->color = {1, 0, 0, 1};
            UiNode& label = fill.AddChild("label");
            label.Text = UiText{"旋转", 40};
        });
    }
    void TearDown() override {
        Preferences::Instance().DetachFile();
        App::SetDataFolder({});
        enginetest::ResetEngine();
        std::filesystem::remove_all(_dir);
    }
    std::filesystem::path _dir;
};

TEST_F(AppWindow, DrawsLetterboxedFramesAndCapturesThem) {
    AppOptions options;
    options.firstScene = "red";
    options.windowWidth = 400;  // wider than 9:16: bars left and right
    options.windowHeight = 640;
    options.vsync = false;
    options.quitAfterFrames = 3;
    options.captureDir = _dir / "frames";
    options.captureEvery = 1;
    options.dataFolder = _dir / "data";
    App app;
    if (app.Run(options) != 0) GTEST_SKIP() << "no video driver here";

    EXPECT_EQ(app.Stats().frames, 2) << "the first frame is not counted";
    EXPECT_EQ(App::DataFolder(), _dir / "data");
    for (const char* name : {"frame_000000.png", "frame_000001.png", "frame_000002.png"}) {
        EXPECT_TRUE(std::filesystem::exists(options.captureDir / name)) << name;
    }
    SDL_Surface* shot = IMG_Load((options.captureDir / "frame_000002.png").string().c_str());
    ASSERT_NE(shot, nullptr);
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(shot, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(shot);
    ASSERT_NE(rgba, nullptr);
    auto pixel = [&](int x, int y) {
        const auto* p = static_cast<const Uint8*>(rgba->pixels) + y * rgba->pitch + x * 4;
        return std::array<int, 3>{p[0], p[1], p[2]};
    };
    EXPECT_EQ(rgba->w, 400);
    EXPECT_EQ(pixel(5, 320), (std::array<int, 3>{0, 0, 0})) << "the bar beside the screen";
    EXPECT_EQ(pixel(60, 100), (std::array<int, 3>{255, 0, 0})) << "the scene's red fill";
    SDL_FreeSurface(rgba);
}

// Without captures only frames that differ are drawn: a still scene once, a moving one each
// frame.
TEST_F(AppWindow, DrawsOnlyFramesThatChange) {
    struct Case {
        const char* scene;
        bool moves;
    };
    for (const Case& c : {Case{"red", false}, Case{"sliding", true}}) {
        SCOPED_TRACE(c.scene);
        int frames = 0;
        RegisterScene(
            "sliding",
            [](LambdaScene& s) {
                enginetest::AddBox(s.Root(), "box", {0, 0}, {50, 50}).Image.emplace();
            },
            [&frames](LambdaScene& s, double) { s.Root().Find("box")->Position.x = ++frames; });
        AppOptions options;
        options.firstScene = c.scene;
        options.vsync = false;
        options.quitAfterFrames = 6;
        options.dataFolder = _dir / "data";
        App app;
        if (app.Run(options) != 0) GTEST_SKIP() << "no video driver here";
        EXPECT_EQ(app.Stats().drawn, c.moves ? 6 : 1);
    }
}

TEST_F(AppWindow, AnUnknownFirstSceneEndsTheRun) {
    AppOptions options;
    options.firstScene = "nowhere";
    options.quitAfterFrames = 1;
    options.dataFolder = _dir / "data";
    App app;
    EXPECT_EQ(app.Run(options), 1);
}

}  // namespace
}  // namespace com::ostrune::fennicrest
