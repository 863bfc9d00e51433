#include <SDL_image.h>
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "EngineTestSupport.h"
#include "engine/App.h"
#include "engine/HostPlatform.h"
#include "engine/Input.h"
#include "engine/Preferences.h"
#include "engine/sdl/DriverAllocations.h"
#include "support/ScratchDir.h"

namespace com::ostrune::fennicrest {
namespace {

using enginetest::LambdaScene;
using enginetest::RegisterScene;

// Why SDL can open no window here, empty when it can: the only reason to skip. A window that
// opens but whose scene fails is a failure.
std::string WhyNoWindow() {
    [[maybe_unused]] DriverAllocations platform;
    std::string why;
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return SDL_GetError();
    SDL_Window* window = SDL_CreateWindow("probe", 0, 0, 16, 16, SDL_WINDOW_HIDDEN);
    if (window)
        SDL_DestroyWindow(window);
    else
        why = SDL_GetError();
    SDL_Quit();
    return why;
}

// The window backend end to end: SDL's offscreen video driver, so no display is needed.
class AppWindow : public ::testing::Test {
  protected:
    void SetUp() override {
        enginetest::ResetEngine();
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        _dir = testing::ScratchDir("appwindow");
        std::filesystem::remove_all(_dir);
        if (auto why = WhyNoWindow(); !why.empty()) GTEST_SKIP() << "no window here: " << why;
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
        HostPlatform::SetDataFolder({});
        enginetest::ResetEngine();
        std::filesystem::remove_all(_dir);
    }
    // A run of `frames` frames of `scene` in a window of that size, every frame captured.
    AppOptions Captured(const char* scene, int width, int height, int frames) const {
        AppOptions options;
        options.firstScene = scene;
        options.windowWidth = width;
        options.windowHeight = height;
        options.vsync = false;
        options.quitAfterFrames = frames;
        options.captureDir = _dir / "frames";
        options.captureEvery = 1;
        options.dataFolder = _dir / "data";
        return options;
    }
    // A grey fill over the whole screen.
    static void GreyBackground(UiNode& root) {
        UiNode& bg = root.AddChild("bg");
        bg.AnchorMin = {0, 0};
        bg.AnchorMax = {1, 1};
        bg.Size = {0, 0};
        bg.Image.emplace();
        bg.Image->color = {0.5f, 0.5f, 0.5f, 1};
    }
    // Captured frame n as RGBA (free it with SDL_FreeSurface), or null.
    static SDL_Surface* Frame(const AppOptions& options, int n) {
        char name[32];
        std::snprintf(name, sizeof name, "frame_%06d.png", n);
        SDL_Surface* shot = IMG_Load((options.captureDir / name).string().c_str());
        SDL_Surface* rgba =
            shot ? SDL_ConvertSurfaceFormat(shot, SDL_PIXELFORMAT_RGBA32, 0) : nullptr;
        if (shot) SDL_FreeSurface(shot);
        return rgba;
    }
    static std::array<int, 3> Pixel(SDL_Surface* s, int x, int y) {
        const auto* p = static_cast<const Uint8*>(s->pixels) + y * s->pitch + x * 4;
        return std::array<int, 3>{p[0], p[1], p[2]};
    }
    std::filesystem::path _dir;
};

TEST_F(AppWindow, DrawsLetterboxedFramesAndCapturesThem) {
    const AppOptions options = Captured("red", 400, 640, 3);  // wider than 9:16: bars beside
    App app;
    ASSERT_EQ(app.Run(options), 0) << "the window opened, but the run failed";

    EXPECT_EQ(app.Stats().frames, 2) << "the first frame is not counted";
    EXPECT_EQ(HostPlatform::DataFolder(), _dir / "data");
    for (const char* name : {"frame_000000.png", "frame_000001.png", "frame_000002.png"}) {
        EXPECT_TRUE(std::filesystem::exists(options.captureDir / name)) << name;
    }
    SDL_Surface* rgba = Frame(options, 2);
    ASSERT_NE(rgba, nullptr);
    EXPECT_EQ(rgba->w, 400);
    EXPECT_EQ(Pixel(rgba, 5, 320), (std::array<int, 3>{255, 0, 0}))
        << "the bar beside the screen takes the scene's plain ground, at full height";
    EXPECT_EQ(Pixel(rgba, 5, 2), (std::array<int, 3>{255, 0, 0}));
    EXPECT_EQ(Pixel(rgba, 5, 637), (std::array<int, 3>{255, 0, 0}));
    EXPECT_EQ(Pixel(rgba, 60, 100), (std::array<int, 3>{255, 0, 0})) << "the scene's red fill";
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
        ASSERT_EQ(app.Run(options), 0) << "the window opened, but the run failed";
        EXPECT_EQ(app.Stats().drawn, c.moves ? 6 : 1);
    }
}

// A list dragged by queued pointer events inside the window's own loop: rows stay inside the
// view, the scroll bar shows, and a scene change fades through black.
TEST_F(AppWindow, ScrollViewsClipTheirRowsAndScenesFadeThroughBlack) {
    int frame = 0;
    RegisterScene(
        "list",
        [](LambdaScene& s) {
            GreyBackground(s.Root());
            UiNode& list = enginetest::AddBox(s.Root(), "list", {}, {400, 400});
            list.Scroll.emplace().Attach(&list);
            list.Scroll->scrollBar = true;
            UiNode& content = list.AddChild("content");
            content.AnchorMin = content.AnchorMax = content.Pivot = {0.5f, 1};
            content.Size = {400, 0};
            for (int i = 0; i < 20; ++i) {
                UiNode& row = enginetest::AddBox(content, "row", {0, -40.0f - 80 * i}, {400, 80});
                row.Image.emplace();
                row.Image->color = i % 2 ? Color{0, 0, 1, 1} : Color{0, 0.6f, 0, 1};
                row.AddChild("label").Text = UiText{"第" + std::to_string(i) + "行", 36};
                row.Find("label")->Size = {300, 60};
                row.Find("label")->Text->color = {1, 1, 1, 1};
            }
        },
        [&frame](LambdaScene&, double) {
            auto& input = Input::Instance();
            ++frame;
            // Up by 300 in ten moves, then let go: the list coasts on.
            if (frame == 2) input.Queue({Input::EventKind::PointerDown, {360, 600}});
            if (frame > 2 && frame <= 12)
                input.Queue({Input::EventKind::PointerMove, {360, 600 + 30.0f * (frame - 2)}});
            if (frame == 13) input.Queue({Input::EventKind::PointerUp, {360, 900}});
            if (frame == 35) SceneManager::Instance().LoadScene("red");
        });
    const AppOptions options = Captured("list", 360, 640, 60);
    App app;
    ASSERT_EQ(app.Run(options), 0) << "the window opened, but the run failed";

    auto load = [&](int n) { return Frame(options, n); };
    const auto pixel = &AppWindow::Pixel;
    const std::array<int, 3> grey{128, 128, 128};
    SDL_Surface* scrolled = load(30);
    ASSERT_NE(scrolled, nullptr);
    // Half size: the view spans y 220..420 of the window; above and below it only the
    // background shows.
    EXPECT_EQ(pixel(scrolled, 100, 210), grey) << "rows above the view are clipped";
    EXPECT_EQ(pixel(scrolled, 100, 430), grey) << "and below it";
    EXPECT_NE(pixel(scrolled, 100, 320), grey) << "rows inside it show";
    bool thumb = false;
    for (int y = 222; y < 420 && !thumb; ++y)
        thumb = pixel(scrolled, 277, y) != pixel(scrolled, 270, y);
    EXPECT_TRUE(thumb) << "the scroll bar's thumb at the right edge";
    SDL_FreeSurface(scrolled);
    // Real time drives the fade, so which frame is how dark depends on the machine.
    bool darkened = false;
    for (int n = 35; n < 60 && !darkened; ++n) {
        SDL_Surface* shot = load(n);
        ASSERT_NE(shot, nullptr);
        const int r = pixel(shot, 30, 50)[0];
        darkened = r < 128 && r > 0;
        SDL_FreeSurface(shot);
    }
    EXPECT_TRUE(darkened) << "the screen dims while the scene fades out";
}

// A name longer than its field: while typing, the end shows and nothing is drawn past the
// field's edges.
TEST_F(AppWindow, ATextFieldCutsItsTextAtItsEdgesAndKeepsTheCaretInView) {
    RegisterScene("form", [](LambdaScene& s) {
        GreyBackground(s.Root());
        UiNode& field = enginetest::AddBox(s.Root(), "field", {}, {300, 80});
        field.Image.emplace();
        field.Text = UiText{"", 40};
        field.Text->color = {0, 0, 0, 1};
        field.Text->align = TextAlign::Left;
        field.TextInput.emplace();
        // Thin strokes first, dense ones at the end: which part shows can be told by its ink.
        field.TextInput->SetText("一一一一一一一一一一一一一圖圖圖圖圖圖圖");
        field.TextInput->SetFocused(true);
    });
    // Half size: the field spans x 105..255, y 300..340 of the window.
    const AppOptions options = Captured("form", 360, 640, 3);
    App app;
    ASSERT_EQ(app.Run(options), 0) << "the window opened, but the run failed";
    SDL_Surface* shot = Frame(options, 2);
    ASSERT_NE(shot, nullptr);
    const std::array<int, 3> grey{128, 128, 128};
    auto inked = [&](int fromX, int toX) {
        int n = 0;
        for (int x = fromX; x < toX; ++x)
            for (int y = 305; y < 335; ++y) n += Pixel(shot, x, y)[0] < 100;
        return n;
    };
    for (int x = 258; x < 360; x += 2)
        ASSERT_EQ(Pixel(shot, x, 320), grey) << "text drawn right of the field at x " << x;
    for (int x = 0; x < 103; x += 2)
        ASSERT_EQ(Pixel(shot, x, 320), grey) << "text drawn left of the field at x " << x;
    // About 750 dark pixels when the dense end shows, 130 when the thin start does.
    EXPECT_GT(inked(110, 250), 400) << "the end of the text, where the caret is, shows";
    SDL_FreeSurface(shot);
}

TEST_F(AppWindow, ATextFieldKeepsItsPaddingFreeOfText) {
    RegisterScene("form", [](LambdaScene& s) {
        GreyBackground(s.Root());
        UiNode& field = enginetest::AddBox(s.Root(), "field", {}, {300, 80});
        field.Text = UiText{"", 40};
        field.Text->color = {0, 0, 0, 1};
        field.Text->align = TextAlign::Left;
        field.TextInput.emplace();
        field.TextInput->padding = 30;
        field.TextInput->SetText("圖圖圖圖圖圖圖圖圖圖");
    });
    // Half size: the field spans x 105..255, its text x 120..240.
    const AppOptions options = Captured("form", 360, 640, 3);
    App app;
    ASSERT_EQ(app.Run(options), 0) << "the window opened, but the run failed";
    SDL_Surface* shot = Frame(options, 2);
    ASSERT_NE(shot, nullptr);
    auto inked = [&](int fromX, int toX) {
        int n = 0;
        for (int x = fromX; x < toX; ++x)
            for (int y = 305; y < 335; ++y) n += Pixel(shot, x, y)[0] < 100;
        return n;
    };
    EXPECT_EQ(inked(100, 119), 0) << "the left padding";
    EXPECT_EQ(inked(242, 260), 0) << "the right padding: the text longer than the field is cut";
    EXPECT_GT(inked(120, 240), 400);
    SDL_FreeSurface(shot);
}

TEST_F(AppWindow, AnUnknownFirstSceneEndsTheRun) {
    AppOptions options;
    options.firstScene = "nowhere";
    options.quitAfterFrames = 1;
    options.dataFolder = _dir / "data";
    App app;
    // A first scene that isn't registered shows up in the return value: 1, where a completed run
    // gives 0.
    EXPECT_EQ(app.Run(options), 1);
}

}  // namespace
}  // namespace com::ostrune::fennicrest
