/*
 * Drives the real main scene without a window and checks that its popups can be answered by a
 * player's presses as well as by autoplay. Launch registers the scene and starts the app, and
 * StepUntil then advances frames until a condition holds, noting on the way which popups were
 * seen. Much of the state lives in singletons that outlast a test, so SetUp and TearDown have to
 * bring them back to a known start.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>

#include "core/GameController.h"
#include "core/GameSession.h"
#include "engine/App.h"
#include "engine/HostPlatform.h"
#include "engine/Preferences.h"
#include "engine/Scene.h"
#include "engine/Scheduler.h"
#include "engine/headless/HeadlessApp.h"
#include "save/ArchiveManager.h"
#include "services/AdManager.h"
#include "services/AudioManager.h"
#include "support/ScratchDir.h"
#include "support/StepUntil.h"
#include "support/TestTables.h"
#include "ui/Autoplay.h"
#include "ui/MainScene.h"
#include "ui/PanelChoose.h"
#include "ui/PanelTask.h"
#include "ui/PanelWin.h"

namespace com::ostrune::fennicrest::testing {
namespace {

namespace fs = std::filesystem;

// Visible puts this in front of its path by itself; Press needs it written out.
constexpr const char* Popups = "MainScene/Popups/";

// The "main" scene on the headless backend with the popups plugged in, over small tables whose
// goals cannot be paid: task 101 is lost (and revived), the final task 102 ends the run.
class AutoplayTest : public ::testing::Test {
  protected:
    fs::path dir;
    std::unique_ptr<HeadlessApp> app;
    TestTables tables;
    bool ended = false;
    // Set while frames are stepped and kept, because the popups are closed again before the run
    // ends.
    bool sawChoose = false, sawTask = false, sawWin = false;

    void SetUp() override {
        dir = ScratchDir("autoplay");
        // Files left by a run that broke off must not be taken for this test's save.
        fs::remove_all(dir);
        fs::create_directories(dir);
        tables.Symbol(1001, "s1001", 1, nullptr, 1, 1, 50)
            .Task(101, 1, 0, 2, 1000, 1, 1)
            .Task(102, 1, 1, 2, 1000)
            .String(21, "win")
            .String(22, "lose")
            .String(32, "{0}/{1}")
            .String(36, "ok");
        tables.Load();
        // Preferences outlive the test, which is why TearDown sets this back to 1.
        Preferences::Instance().SetInt("ShowAnimation", 0);
        AudioManager::Reset();
    }
    void TearDown() override {
        // The app goes first, then the shared state it worked with. The folder is deleted last,
        // after the archive is shut down and the data folder is no longer set to it.
        app.reset();
        SceneManager::Instance().Reset();
        ArchiveManager::Shutdown();
        HostPlatform::SetDataFolder({});
        AudioManager::Reset();
        AdManager::Instance().ClearRequests();
        Preferences::Instance().SetInt("ShowAnimation", 1);
        fs::remove_all(dir);
    }
    void Launch(bool autoplay) {
        MainScene::Options options;
        options.autoplay = autoplay;
        options.autoplayPause = 0.2;
        options.onRunEnded = [this] { ended = true; };
        // Has to happen before Start, which asks for the scene by name.
        MainScene::Register(options);
        AppOptions o;
        o.dataFolder = dir;
        app = std::make_unique<HeadlessApp>(o);
        app->Start("main");
    }
    // Goes through the running scene, so it can be used only after Launch.
    GameController& Controller() { return MainScene::Instance->Session()->Controller; }
    template <class Done>
    bool StepUntil(Done done, int maxFrames = 20000, double dt = 0.05) {
        return testing::StepUntil(*app, done, maxFrames, dt, [&] {
            // Testing Instance first lets frames pass in which a panel does not exist; the flag
            // then keeps its value.
            sawChoose |= PanelChoose::Instance && PanelChoose::Instance->Root().Active();
            sawTask |= PanelTask::Instance && PanelTask::Instance->Showing();
            sawWin |= PanelWin::Instance && PanelWin::Instance->Showing();
        });
    }
    bool Visible(const std::string& path) {
        UiNode* node = app->Find(Popups + path);
        // A path without a node counts as not visible, so a test may poll for a popup that is not
        // there yet.
        return node && node->ActiveInHierarchy();
    }
};

TEST_F(AutoplayTest, TheScenePlugsInThePopups) {
    Launch(false);
    auto& screens = PlayScreens::Current();
    EXPECT_EQ(screens.Choose, PanelChoose::Instance);
    EXPECT_EQ(screens.Task, PanelTask::Instance);
    EXPECT_EQ(screens.Win, PanelWin::Instance);
    EXPECT_TRUE(AudioManager::Instance().RestoreRunning());
    EXPECT_EQ(AudioManager::Instance().PlayingMusic(), "music_main");
}

TEST_F(AutoplayTest, APlayerClosesTheLevelPopupsBeforeTheFirstSpin) {
    Launch(false);
    ASSERT_TRUE(StepUntil([&] { return Visible("PanelTask/frame/ok"); }));
    EXPECT_FALSE(Controller().WaitingForSpin());
    ASSERT_TRUE(app->Press(std::string(Popups) + "PanelTask/frame/ok"));  // level begin
    // The review shows in the same panel with the same button, so it is waited for and pressed in
    // its own right.
    ASSERT_TRUE(StepUntil([&] { return Visible("PanelTask/frame/ok"); }));
    ASSERT_TRUE(app->Press(std::string(Popups) + "PanelTask/frame/ok"));  // review
    // The limit of 100 frames in place of 20000 requires the game to be ready soon after the
    // second press.
    ASSERT_TRUE(StepUntil([&] { return Controller().WaitingForSpin(); }, 100));
    EXPECT_FALSE(Visible("PanelTask"));
}

TEST_F(AutoplayTest, AutoplayPicksClosesAndRevivesThroughTheRealButtons) {
    Launch(true);
    ASSERT_TRUE(StepUntil([&] { return ended; }));
    EXPECT_TRUE(sawChoose);
    EXPECT_TRUE(sawTask);
    EXPECT_TRUE(sawWin);
    // The request list is shared between tests; the count of 1 relies on TearDown clearing it.
    const auto& videos = AdManager::Instance().Requests();
    EXPECT_EQ(std::count(videos.begin(), videos.end(), "revival"), 1)
        << "revived once on task 101, never on the final task";
    EXPECT_EQ(Controller().TokenRevival, 0);
    EXPECT_EQ(Controller().TaskId, 102);
    EXPECT_FALSE(ArchiveManager::Archive().playing);
    EXPECT_EQ(ArchiveManager::Archive().unlockLevels, std::vector<int>{1});
    bool booked = false;
    // Other ids may be booked as well; one entry for 1001 is enough.
    for (const auto& b : ArchiveManager::Archive().bookedSymbols) booked |= b.id == 1001;
    EXPECT_TRUE(booked) << "an offer was picked";
}

TEST_F(AutoplayTest, PressPopupAnswersWhatIsOpen) {
    Launch(false);
    EXPECT_FALSE(Autoplay::PressPopup({}));
    ASSERT_TRUE(StepUntil([&] { return Visible("PanelTask"); }));
    EXPECT_TRUE(Autoplay::PressPopup({}));
    // No frame is stepped in between, so the press itself must have hidden the panel.
    EXPECT_FALSE(Visible("PanelTask"));
}

}  // namespace
}  // namespace com::ostrune::fennicrest::testing
