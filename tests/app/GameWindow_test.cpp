#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>
#include <sys/wait.h>
#include <unistd.h>
#include <algorithm>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/ToolPaths.h"
#include "app/VerifyServiceSupport.h"
#include "support/ScratchDir.h"

namespace com::ostrune::fennicrest::testing {
namespace {

namespace fs = std::filesystem;

// The game sits next to the simulator in the build tree.
fs::path GameBinary() {
    return fs::path(SimPath()).parent_path() / "fennicrest";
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
    int cream = 0;        // pixels of the popups' cream face (a tutorial page's box)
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
        for (int x = 0; x < f.w; x += 2) {
            colours.insert(row[x]);
            const int r = row[x] & 0xff, g = (row[x] >> 8) & 0xff, b = (row[x] >> 16) & 0xff;
            if (r > 240 && g > 220 && b > 190 && b < 245) f.cream += 4;
        }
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

// A fresh install under Xvfb: an empty data folder whose settings point the game at a
// verification service of the test's own on loopback.
class GameWindow : public ::testing::Test {
  protected:
    void SetUp() override {
        if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0)
            GTEST_SKIP() << "xvfb-run is missing";
        ASSERT_TRUE(fs::exists(GameBinary())) << GameBinary();
        dir = ScratchDir("window");
        fs::remove_all(dir);
        data = dir / "data";
        shots = dir / "shots";
        fs::create_directories(data);
        fs::create_directories(shots);
        service = std::make_unique<ServiceProcess>(std::vector<std::string>{});
        ASSERT_GT(service->Port(), 0) << "the verification service did not start";
        std::ofstream(data / "settings.json")
            << "{\"verificationUrl\": \"" << service->Url() << "\"}";
    }
    void TearDown() override {
        service.reset();
        fs::remove_all(dir);
    }
    // Runs the game with these options; answers its exit status and keeps its output. With
    // `until`, the game is asked to close (as by the window's close button) once that line is
    // in its log and two more frames are captured; its --quit-after is only the outer bound.
    // `env` is put before the command (variables for SDL).
    int Play(const std::string& options, const std::string& until = "",
             const std::string& env = {}) {
        const fs::path log = dir / "game.log";
        const fs::path pidFile = dir / "game.pid";
        fs::remove(pidFile);
        const std::string cmd = env + "xvfb-run -a -s \"-screen 0 720x1280x24\" sh -c 'echo $$ >" +
                                pidFile.string() + "; exec " + GameBinary().string() +
                                " --data-dir " + data.string() + " --capture " + shots.string() +
                                " " + options + "' >" + log.string() + " 2>&1";
        const pid_t shell = ::fork();
        if (shell == 0) {
            ::execl("/bin/sh", "sh", "-c", cmd.c_str(), static_cast<char*>(nullptr));
            ::_exit(127);
        }
        int status = 0;
        std::optional<size_t> framesAtLine;
        bool asked = false;
        while (::waitpid(shell, &status, until.empty() ? 0 : WNOHANG) == 0) {
            ::usleep(100 * 1000);
            if (asked) continue;
            const size_t frames = Frames().size();
            if (!framesAtLine && ReadAll(log).find(until) != std::string::npos)
                framesAtLine = frames;
            const std::string pid = ReadAll(pidFile);
            if (framesAtLine && frames >= *framesAtLine + 2 && !pid.empty()) {
                ::kill(std::stoi(pid), SIGTERM);
                asked = true;
            }
        }
        output = ReadAll(log);
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    std::vector<fs::path> Frames() const {
        std::vector<fs::path> frames;
        for (const auto& e : fs::directory_iterator(shots))
            if (e.path().extension() == ".png") frames.push_back(e.path());
        std::sort(frames.begin(), frames.end());
        return frames;
    }
    nlohmann::json Archive() const {
        std::string text = ReadAll(data / "archive.sav");
        if (text.rfind("\xEF\xBB\xBF", 0) == 0) text.erase(0, 3);
        return nlohmann::json::parse(text);
    }

    fs::path dir, data, shots;
    std::unique_ptr<ServiceProcess> service;
    std::string output;
};

TEST_F(GameWindow, AFreshInstallRegistersAGuestAndPlaysFromTheMenuThroughARun) {
    // The window closes by itself once the run is over; 300 s is only the outer bound.
    ASSERT_EQ(Play("--autoplay --seed 5 --time-scale 32 --every 30 --quit-after 300"), 0) << output;
    // The start screen, a verified guest, the menu, then the run.
    const size_t splash = output.find("Scene \"splash\" loaded");
    const size_t menu = output.find("Scene \"menu\" loaded");
    ASSERT_NE(splash, std::string::npos) << output;
    ASSERT_NE(menu, std::string::npos) << output;
    EXPECT_LT(splash, menu);
    EXPECT_NE(output.find("Scene \"main\" loaded", menu), std::string::npos) << output;
    const std::string prefs = ReadAll(data / "prefs.json");
    EXPECT_NE(prefs.find("guest_"), std::string::npos) << "the guest account is stored";
    EXPECT_EQ(prefs.find("110101"), std::string::npos) << "the identity is never stored";
    EXPECT_EQ(output.find("110101"), std::string::npos) << "the identity is never logged";
    ASSERT_TRUE(fs::exists(data / "archive.sav")) << output;
    // The run is over and the menu came back (the window then closes by itself), or the bound
    // was not enough and the stored run is past the first task.
    auto archive = Archive();
    if (archive.value("playing", false))
        EXPECT_GT(archive["game"]["task"].get<int>(), 101) << archive.dump().substr(0, 200);
    else
        EXPECT_EQ(Count(output, "Scene \"menu\" loaded"), 2u) << output;

    const auto frames = Frames();
    ASSERT_GE(frames.size(), 3u) << output;
    EXPECT_FALSE(IsMenuGround(ReadFrame(frames.front()).ground))
        << "the first frame is the start screen";
    // A frame from the middle of the run: the board with its symbols, portrait.
    Frame f = ReadFrame(frames[frames.size() / 2]);
    EXPECT_TRUE((f.w == 720 && f.h == 1280) || (f.w > 0 && f.h * 9 == f.w * 16))
        << f.w << "x" << f.h;
    EXPECT_GT(f.colours, 200) << "the board band is nearly one colour";
    EXPECT_FALSE(IsMenuGround(f.ground));
}

// The first run of level 1 is the guided one: its pages come one after the other up to the
// second spin, over the board.
TEST_F(GameWindow, TheFirstRunShowsTheTutorialPagesIntoTheSecondSpin) {
    // Until page 4 is on show, however slow the machine: the frame times are real.
    ASSERT_EQ(Play("--autoplay --seed 5 --time-scale 2 --every 6 --quit-after 600",
                   "Tutorial page 4 shown"),
              0)
        << output;
    for (int page = 0; page <= 4; ++page)
        EXPECT_NE(output.find("Tutorial page " + std::to_string(page) + " shown"),
                  std::string::npos)
            << "page " << page << "\n"
            << output;
    EXPECT_NE(ReadAll(data / "prefs.json").find("\"Tutorial\":1"), std::string::npos)
        << "the tutorial is not shown again";
    const auto frames = Frames();
    ASSERT_GE(frames.size(), 10u) << output;
    int tutorial = 0, board = 0;
    for (const auto& png : frames) {
        const Frame f = ReadFrame(png);
        if (f.cream > f.w * f.h / 40) ++tutorial;
        if (f.colours > 200) ++board;
    }
    EXPECT_GT(tutorial, 0) << "no frame shows a tutorial page";
    EXPECT_GT(board, 0) << "no frame shows the board";
}
// What the game mixes, written by SDL's disk audio driver: a fast autoplayed start (many coin
// sounds over the music) holds no sample at full scale, where it clipped.
TEST_F(GameWindow, TheMixLeavesHeadroomAndNeverClips) {
    const fs::path raw = dir / "mix.raw";
    Play("--autoplay=greedy --time-scale 4 --quit-after 20 --every 100000", "",
         "SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=" + raw.string() + " ");
    if (!fs::exists(raw) || fs::file_size(raw) == 0)
        GTEST_SKIP() << "no disk audio driver here:\n" << output;
    // 44.1 kHz, 16-bit signed, two channels: the mixer's own format.
    std::ifstream in(raw, std::ios::binary);
    std::vector<int16_t> samples(fs::file_size(raw) / sizeof(int16_t));
    in.read(reinterpret_cast<char*>(samples.data()),
            static_cast<std::streamsize>(samples.size() * sizeof(int16_t)));
    ASSERT_GT(samples.size(), 44100u * 2 * 5) << "at least five seconds were mixed";
    int full = 0, peak = 0;
    for (int16_t s : samples) {
        if (s == INT16_MAX || s == INT16_MIN) ++full;
        peak = std::max(peak, std::abs(static_cast<int>(s)));
    }
    EXPECT_EQ(full, 0) << "samples at full scale; peak " << peak;
    EXPECT_GT(peak, 1000) << "the game was heard at all";
}

}  // namespace
}  // namespace com::ostrune::fennicrest::testing
