#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>
#include <sys/wait.h>
#include <unistd.h>
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace com::ostrune::fennicrest::testing {
namespace {

namespace fs = std::filesystem;

// The game sits next to the simulator in the build tree.
fs::path GameBinary() {
    return fs::path(FENNICREST_SIM_PATH).parent_path() / "fennicrest";
}

std::string ReadAll(const fs::path& file) {
    std::ifstream in(file);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

struct Frame {
    int w = 0, h = 0;
    int colours = 0;      // distinct colours in the board's band
    uint32_t ground = 0;  // RGBA32 pixel near the bottom-left corner, where the menu's ground is
};

// Reads a captured PNG and counts the colours of the band where the board stands.
Frame ReadFrame(const fs::path& png) {
    Frame f;
    SDL_Surface* loaded = IMG_Load(png.string().c_str());
    if (!loaded) return f;
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (!rgba) return f;
    f.w = rgba->w;
    f.h = rgba->h;
    std::set<uint32_t> colours;
    SDL_LockSurface(rgba);
    for (int y = f.h * 3 / 10; y < f.h * 6 / 10; y += 2) {
        const auto* row = reinterpret_cast<const uint32_t*>(
            static_cast<const uint8_t*>(rgba->pixels) + y * rgba->pitch);
        for (int x = 0; x < f.w; x += 2) colours.insert(row[x]);
    }
    f.colours = static_cast<int>(colours.size());
    const auto* low = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(rgba->pixels) +
                                                        (f.h * 9 / 10) * rgba->pitch);
    f.ground = low[f.w / 10];
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    return f;
}

size_t Count(const std::string& text, const std::string& what) {
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

// Near the colour of the menu's ground as drawn, RGB 18 23 43.
bool IsMenuGround(uint32_t rgba) {
    const int r = rgba & 0xff, g = (rgba >> 8) & 0xff, b = (rgba >> 16) & 0xff;
    return std::abs(r - 18) <= 6 && std::abs(g - 23) <= 6 && std::abs(b - 43) <= 6;
}

TEST(GameWindow, AutoplayUnderXvfbGoesFromTheMenuThroughARunAndKeepsTheArchive) {
    if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "xvfb-run is missing";
    ASSERT_TRUE(fs::exists(GameBinary())) << GameBinary();

    fs::path dir = fs::temp_directory_path() / ("fennicrest-window-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::path data = dir / "data", shots = dir / "shots", log = dir / "game.log";
    fs::create_directories(shots);
    std::string cmd = "xvfb-run -a -s \"-screen 0 720x1280x24\" " + GameBinary().string() +
                      " --autoplay --seed 5 --time-scale 32 --data-dir " + data.string() +
                      " --capture " + shots.string() + " --every 30 --quit-after 60 >" +
                      log.string() + " 2>&1";
    int status = std::system(cmd.c_str());
    const std::string output = ReadAll(log);
    ASSERT_TRUE(WIFEXITED(status)) << output;
    EXPECT_EQ(WEXITSTATUS(status), 0) << output;
    // The menu first; its new game starts the run.
    const size_t menu = output.find("Scene \"menu\" loaded");
    ASSERT_NE(menu, std::string::npos) << output;
    EXPECT_NE(output.find("Scene \"main\" loaded", menu), std::string::npos) << output;
    ASSERT_TRUE(fs::exists(data / "archive.sav")) << output;
    // The run is over and the menu came back (the window then closes by itself), or a minute
    // at 32 times the speed was not enough and the stored run is past the first task.
    std::string text = ReadAll(data / "archive.sav");
    if (text.rfind("\xEF\xBB\xBF", 0) == 0) text.erase(0, 3);
    auto archive = nlohmann::json::parse(text);
    if (archive.value("playing", false))
        EXPECT_GT(archive["game"]["task"].get<int>(), 101) << text.substr(0, 200);
    else
        EXPECT_EQ(Count(output, "Scene \"menu\" loaded"), 2u) << output;

    std::vector<fs::path> frames;
    for (const auto& e : fs::directory_iterator(shots))
        if (e.path().extension() == ".png") frames.push_back(e.path());
    std::sort(frames.begin(), frames.end());
    ASSERT_GE(frames.size(), 3u) << output;
    EXPECT_TRUE(IsMenuGround(ReadFrame(frames.front()).ground)) << "the first frame is the menu";
    // A frame from the middle of the run: the board with its symbols, portrait.
    Frame f = ReadFrame(frames[frames.size() / 2]);
    EXPECT_TRUE((f.w == 720 && f.h == 1280) || (f.w > 0 && f.h * 9 == f.w * 16))
        << f.w << "x" << f.h;
    EXPECT_GT(f.colours, 200) << "the board band is nearly one colour";
    EXPECT_FALSE(IsMenuGround(f.ground));
    fs::remove_all(dir);
}

}  // namespace
}  // namespace com::ostrune::fennicrest::testing
