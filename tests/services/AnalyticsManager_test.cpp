/*
 * Checks that analytics hooks refresh the archive's level statistics from the running game, that
 * level time survives a restart, and that the channel and login details come out right. The
 * fixture runs a bare game session over small test tables, where Open and Kill stand for starting
 * and closing the game on one data folder. A later test does the same with the whole main scene
 * and plays spins in it. The last two need no game: they script the channel reader and the TapTap
 * SDK.
 */
#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/CoreTestSupport.h"
#include "core/GameSession.h"
#include "core/HeadlessScreens.h"
#include "core/PlayScreens.h"
#include "data/GameTables.h"
#include "engine/App.h"
#include "engine/HostPlatform.h"
#include "engine/Preferences.h"
#include "engine/Scene.h"
#include "engine/Scheduler.h"
#include "engine/headless/HeadlessApp.h"
#include "save/ArchiveManager.h"
#include "services/AnalyticsManager.h"
#include "services/Platform.h"
#include "services/ScriptedSdks.h"
#include "services/TapTapManager.h"
#include "support/ScratchDir.h"
#include "support/TestTables.h"
#include "ui/Autoplay.h"
#include "ui/MainScene.h"

namespace com::ostrune::fennicrest::testing {
namespace {

namespace fs = std::filesystem;

AnalyticsManager& Analytics() {
    return AnalyticsManager::Instance();
}

// A game scene over test tables with the archive on disk; its screens answer at once and
// report to the analytics service. Real time moves only when the test steps frames.
class AnalyticsLevelTest : public ::testing::Test {
  protected:
    TestTables tables;
    HeadlessScreens screens;
    std::unique_ptr<GameSession> session;
    fs::path dir = ScratchDir("analytics");

    void SetUp() override {
        fs::remove_all(dir);
        fs::create_directories(dir);
        // The level's list names symbol 1001 twice, which gives the two marks that the hook test
        // expects on the first board.
        tables.Symbol(1001, "s1001", 2).Level(1, "1001,1001").Load();
        Scheduler::Instance().StopAll();
        Scheduler::Instance().SetTimeScale(1);
    }
    void TearDown() override {
        Kill();
        PlayScreens::RestoreDefaults();
        fs::remove_all(dir);
    }
    // One start of the game scene on what the folder holds.
    void Open() {
        ArchiveManager::Initialize(dir);
        screens.Install();
        PlayScreens::Current().Analytics = &AnalyticsManager::Instance();
        session = std::make_unique<GameSession>();
        session->Start();
    }
    void Kill() {
        // The session goes first, so it is not left running on a closed archive. TearDown calls
        // this too, even when the test opened no session; resetting an empty pointer does nothing.
        session.reset();
        Scheduler::Instance().StopAll();
        ArchiveManager::Shutdown();
    }
    void Seconds(double s) {
        // Steps a tenth of a second at a time, so 30 seconds are 300 steps.
        for (int i = 0; i < static_cast<int>(s * 10 + 0.5); ++i) Scheduler::Instance().Advance(0.1);
    }
    LevelTraceInfo& Trace() { return ArchiveManager::Archive().levelTraceInfo; }
    GameController& Controller() { return session->Controller; }
};

TEST_F(AnalyticsLevelTest, TheLevelTimeIsSavedAndGoesOnAfterARestart) {
    Open();
    Seconds(30);
    // The hook brings the time played so far into the statistics, so it has to come before the
    // save.
    Analytics().OnUseReroll();
    EXPECT_EQ(Trace().levelTime, 30);
    ArchiveManager::Save();
    Kill();

    Seconds(100);  // the game is closed: this time is not played
    Open();
    EXPECT_EQ(Trace().levelTime, 30) << "read back from the file";
    Seconds(12);
    // The saved 30 and 12 new seconds make 42; a clock that also counted the closed time would
    // show about 142.
    Analytics().OnTaskEnd();
    // Each opening counts from the whole second it began in.
    EXPECT_GE(Trace().levelTime, 42);
    EXPECT_LE(Trace().levelTime, 43);
}

TEST_F(AnalyticsLevelTest, EveryLevelHookRefreshesTheStatisticsFromTheRunningGame) {
    const std::vector<std::pair<const char*, std::function<void()>>> hooks = {
        {"OnLevelBegin", [] { Analytics().OnLevelBegin(); }},
        {"OnTaskBegin", [] { Analytics().OnTaskBegin(); }},
        {"OnTaskEnd", [] { Analytics().OnTaskEnd(); }},
        {"OnRevival", [] { Analytics().OnRevival(); }},
        {"OnLevelEnd", [] { Analytics().OnLevelEnd("exit"); }},
        {"OnUnlockLevel", [] { Analytics().OnUnlockLevel("2"); }},
        {"OnUseRemove", [] { Analytics().OnUseRemove("s1001"); }},
        {"OnUseItem", [] { Analytics().OnUseItem("s2001"); }},
        {"OnUseReroll", [] { Analytics().OnUseReroll(); }},
        {"OnSymbolPick",
         [] {
             Analytics().OnSymbolPick({1001, 1002}, 1001);
         }},
        {"OnSymbolPass", [] { Analytics().OnSymbolPass({1001}); }},
        {"OnVideoRequest", [] { Analytics().OnVideoRequest("revival"); }},
        {"OnVideoNone", [] { Analytics().OnVideoNone("revival"); }},
        {"OnVideoOK", [] { Analytics().OnVideoOK("pick3in1", 3); }},
        {"OnVideoExit", [] { Analytics().OnVideoExit("pick3in1", 1); }},
    };
    Open();
    for (const auto& [name, hook] : hooks) {
        SCOPED_TRACE(name);
        // Blanks the statistics first, so values found afterwards were written by this hook and
        // not by the one before. Money and the two token counts get different numbers, so fields
        // mixed up with each other would show.
        Trace() = LevelTraceInfo{};
        Controller().Money = 77;
        Controller().TokenReroll = 5;
        Controller().TokenRemove = 4;
        hook();
        EXPECT_EQ(Trace().coin, 77);
        EXPECT_EQ(Trace().tokenReroll, 5);
        EXPECT_EQ(Trace().tokenRemove, 4);
        EXPECT_EQ(Trace().taskId, 101);
        EXPECT_EQ(Trace().nMark, 2) << "the level's first board holds two marks";
    }
    Trace() = LevelTraceInfo{};
    Analytics().OnPageBegin("main");
    Analytics().OnLevelChoose("1");
    EXPECT_EQ(Trace().taskId, 0) << "these hooks have no statistics";
}

TEST_F(AnalyticsLevelTest, OutsideTheGameSceneTheHooksChangeNothing) {
    ArchiveManager::Initialize(dir);
    // The 12 is a marker: there is an archive but no session to read from, and a hook that wrote
    // anyway could replace it.
    Trace().coin = 12;
    Analytics().OnTaskBegin();
    Analytics().OnLevelEnd("exit");
    Analytics().OnVideoOK("revival", 2);
    EXPECT_EQ(Trace().coin, 12);
    EXPECT_EQ(Trace().taskId, 0);
}

TEST_F(AnalyticsLevelTest, AResetDuringARunEndsTheLevelWithExitOnce) {
    std::vector<std::string> ends;
    // Captures the local list by reference, so the observer has to be removed before the test
    // returns, ahead of TearDown closing the session.
    Analytics().Observer = [&](const AnalyticsManager::Event& e) {
        if (e.hook == "OnLevelEnd") ends.push_back(e.args.at(0));
    };
    Open();
    ArchiveManager::Reset();
    EXPECT_EQ(ends, std::vector<std::string>{"exit"});
    ArchiveManager::Reset();
    EXPECT_EQ(ends.size(), 1u) << "no run in progress any more";
    Analytics().Observer = nullptr;
}

TEST_F(AnalyticsLevelTest, TheDefaultScreensReportToTheService) {
    PlayScreens::RestoreDefaults();
    EXPECT_EQ(PlayScreens::Current().Analytics, &Analytics());
}

// The game scene itself: its screens report to the service while it runs and after it closes,
// and the level time it saves goes on at its next opening.
TEST(AnalyticsInTheGameScene, TheSavedLevelTimeGoesOnAcrossAStartOfTheGame) {
    fs::path dir = ScratchDir("analytics-scene");
    fs::remove_all(dir);
    fs::create_directories(dir);
    GameTables::Instance().LoadFromDirectory(GameTables::DefaultTablesDir());
    Preferences::Instance().SetInt("ShowAnimation", 0);
    std::unique_ptr<HeadlessApp> app;
    auto launch = [&] {
        // The old app must be gone before the shared scene and archive are reset. The assignment
        // below alone would build the new app first and destroy the old one after.
        app.reset();
        SceneManager::Instance().Reset();
        ArchiveManager::Shutdown();
        MainScene::Register();
        AppOptions o;
        o.dataFolder = dir;
        app = std::make_unique<HeadlessApp>(o);
        app->Start("main");
    };
    // Asked for again on each use, since each launch starts a new app and a pointer kept from the
    // first would outlive its scene.
    auto controller = [] { return &MainScene::Instance->Session()->Controller; };
    auto stepUntil = [&](std::function<bool()> done) {
        // Gives up after 20000 steps of 0.1, or 2000 simulated seconds, so a stuck game fails the
        // test rather than hanging it. Popups are pressed before each step, so that one waiting
        // for the player does not hold up the game.
        for (int i = 0; i < 20000 && !done(); ++i) {
            Autoplay::PressPopup(Autoplay::Options{});
            app->Step(1, 0.1);
        }
        return done();
    };
    auto spin = [&] {
        // The turn is noted before spinning. The game is already waiting for a spin at this point,
        // so only a changed turn as well shows that this spin was played out.
        int turn = controller()->Turn;
        controller()->Spin();
        return stepUntil(
            [&] { return controller()->WaitingForSpin() && controller()->Turn != turn; });
    };
    auto savedLevelTime = [&] {
        // Shutting down first makes Initialize read the folder again, so the time comes from the
        // file and not from memory.
        ArchiveManager::Shutdown();
        ArchiveManager::Initialize(dir);  // no controller in reach: reads up to the statistics
        int t = ArchiveManager::Archive().levelTraceInfo.levelTime;
        return t;
    };

    launch();
    EXPECT_EQ(PlayScreens::Current().Analytics, &Analytics());
    ASSERT_TRUE(stepUntil([&] { return controller()->WaitingForSpin(); }));
    app->Step(300, 0.1);  // 30 seconds at the board
    ASSERT_TRUE(spin());
    app.reset();
    SceneManager::Instance().Reset();
    EXPECT_EQ(PlayScreens::Current().Analytics, &Analytics()) << "after the scene closed";
    int first = savedLevelTime();
    EXPECT_GE(first, 30);

    launch();
    ASSERT_TRUE(stepUntil([&] { return controller()->WaitingForSpin(); }));
    app->Step(100, 0.1);
    ASSERT_TRUE(spin());
    app.reset();
    SceneManager::Instance().Reset();
    // With 10 more seconds at the board the total has to reach at least 40; a count begun again at
    // zero would hold just this run's time.
    EXPECT_GE(savedLevelTime(), first + 10) << "counted on from the saved time";

    ArchiveManager::Shutdown();
    // Puts back settings that outlive this test: the data folder, and the animation preference
    // turned off at the start.
    HostPlatform::SetDataFolder({});
    Preferences::Instance().SetInt("ShowAnimation", 1);
    fs::remove_all(dir);
}

TEST(AnalyticsChannel, TheDesktopIsDevWithoutAskingTheChannelReader) {
    struct Case {
        const char* name;
        bool phone;
        std::function<std::string()> reader;
        std::string channel;
        std::string logged;
    };
    int asked = 0;
    const std::vector<Case> cases = {
        {"desktop", false, [&] { return ++asked, std::string("taptap"); }, "DEV", ""},
        {"phone", true, [&] { return ++asked, std::string("taptap"); }, "taptap",
         "get channelId with helper = taptap"},
        {"reader fails", true, [&]() -> std::string { throw std::runtime_error("no class"); },
         "DEV", "no class"},
        {"no reader", true, nullptr, "DEV", "Reading the channel failed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new capture for each row, so a message logged by an earlier row cannot satisfy this
        // one.
        LogCapture log;
        asked = 0;
        Platform::Pretend(c.phone);
        AnalyticsManager::ChannelReader = c.reader;
        EXPECT_EQ(AnalyticsManager::GetChannel(), c.channel);
        if (!c.phone) {
            EXPECT_EQ(asked, 0);
        }
        if (!c.logged.empty()) {
            EXPECT_TRUE(log.Has(c.logged)) << log.Text();
        }
    }
    // The readers capture the local counter by reference, so none may stay installed after the
    // test.
    AnalyticsManager::ChannelReader = nullptr;
    Platform::Pretend(std::nullopt);
}

TEST(AnalyticsLogin, ALoginIdentifiesThePlayerToTapDbAndLogsNothingAboutThem) {
    struct Case {
        ProfileType type;
        const char* server;
    };
    auto& taptap = TapTapManager::Instance();
    for (const Case& c : {Case{ProfileType::Guest, "Guest"}, Case{ProfileType::TapTap, "TapTap"},
                          Case{ProfileType::Apple, "Apple"}}) {
        SCOPED_TRACE(c.server);
        auto sdk = std::make_unique<ScriptedTapTapSdk>();
        auto* scripted = sdk.get();
        taptap.SetSdk(std::move(sdk));
        LogCapture log;
        Analytics().OnLoginSuccess("guest_0123456789abcdef", c.type, "Fox", Gender::Unknown, 18);
        EXPECT_EQ(scripted->tapDbUser, "guest_0123456789abcdef");
        EXPECT_EQ(scripted->tapDbName, "Fox");
        EXPECT_EQ(scripted->tapDbServer, c.server);
        EXPECT_FALSE(log.Has("Fox"));
        // Looks for the first ten characters of the identifier, so a shortened form that keeps
        // them is caught as well.
        EXPECT_FALSE(log.Has("guest_0123"));
    }
    taptap.Reset();
}

}  // namespace
}  // namespace com::ostrune::fennicrest::testing
