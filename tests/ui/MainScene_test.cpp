#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "core/GameController.h"
#include "core/GameSession.h"
#include "data/GameTables.h"
#include "data/StringTable.h"
#include "engine/App.h"
#include "engine/HostPlatform.h"
#include "engine/Input.h"
#include "engine/Preferences.h"
#include "engine/Scene.h"
#include "engine/Scheduler.h"
#include "engine/headless/HeadlessApp.h"
#include "save/ArchiveManager.h"
#include "support/ScratchDir.h"
#include "support/StepUntil.h"
#include "ui/Autoplay.h"
#include "ui/EndlessSign.h"
#include "ui/MainScene.h"
#include "ui/PanelCoin.h"
#include "ui/PanelMessage.h"
#include "ui/PanelSlotMachine.h"
#include "ui/SaveFailureTip.h"

namespace com::ostrune::fennicrest::testing {
namespace {

namespace fs = std::filesystem;

constexpr const char* SpinPath = "MainScene/PanelSlotMachine/PanelSlotMachine/spin";

// The "main" scene on the headless backend over the game's own tables and layouts, with the
// archive in a fresh folder: each app stands for one start of the game.
class MainSceneTest : public ::testing::Test {
  protected:
    fs::path dir;
    std::unique_ptr<HeadlessApp> app;

    void SetUp() override {
        dir = ScratchDir("main");
        fs::remove_all(dir);
        fs::create_directories(dir);
        GameTables::Instance().LoadFromDirectory(GameTables::DefaultTablesDir());
        Preferences::Instance().SetInt("ShowAnimation", 1);
        Preferences::Instance().SetInt("Accelerate", 0);
    }
    void TearDown() override {
        app.reset();
        SceneManager::Instance().Reset();
        ArchiveManager::Shutdown();
        HostPlatform::SetDataFolder({});
        fs::remove_all(dir);
    }

    // A new start of the game: the process-wide archive is read again from the folder.
    void Launch(MainScene::Options options = {}) {
        app.reset();
        SceneManager::Instance().Reset();
        ArchiveManager::Shutdown();
        MainScene::Register(options);
        AppOptions o;
        o.dataFolder = dir;
        app = std::make_unique<HeadlessApp>(o);
        app->Start("main");
    }
    GameController& Controller() { return MainScene::Instance->Session()->Controller; }
    // Steps frames of `dt` until `done` holds; false when `maxFrames` pass first.
    template <class Done>
    bool StepUntil(Done done, int maxFrames = 20000, double dt = 1.0 / 30.0) {
        return testing::StepUntil(*app, done, maxFrames, dt);
    }
    // Steps until the loop waits for the spin press, closing popups and picking offers on the
    // way as a player would.
    bool WaitForSpin() {
        return StepUntil([&] {
            Autoplay::PressPopup(Autoplay::Options{});
            return Controller().WaitingForSpin();
        });
    }
    // `eachFrame` runs after every frame, for tests that watch the way there.
    void SpinOnce(const std::function<void()>& eachFrame = [] {}) {
        ASSERT_TRUE(WaitForSpin());
        int turn = Controller().Turn;
        int task = Controller().TaskId;
        ASSERT_TRUE(app->Press(SpinPath));
        ASSERT_TRUE(testing::StepUntil(
            *app,
            [&] {
                Autoplay::PressPopup(Autoplay::Options{});
                return Controller().WaitingForSpin() &&
                       (Controller().Turn != turn || Controller().TaskId != task);
            },
            20000, 1.0 / 30.0, eachFrame));
    }
};

TEST_F(MainSceneTest, ANewRunOfTheFirstLevelIsPlayedWithTheSpinButton) {
    Launch();
    ASSERT_NE(MainScene::Instance, nullptr);
    auto& screens = PlayScreens::Current();
    EXPECT_EQ(screens.Slot, &MainScene::Instance->SlotMachine());
    EXPECT_EQ(screens.Coin, &MainScene::Instance->Coin());
    EXPECT_EQ(screens.Scenes, MainScene::Instance);
    EXPECT_EQ(ArchiveManager::Archive().level, 1);
    EXPECT_TRUE(ArchiveManager::Archive().playing);
    EXPECT_EQ(MainScene::Instance->SlotMachine().Slots().size(), 20u);

    ASSERT_TRUE(WaitForSpin());
    EXPECT_EQ(Controller().Turn, 0);
    // What the pointer finds: the cells under the reel frame, the spin button.
    UiNode& root = app->Current()->Root();
    for (const auto& slot : MainScene::Instance->SlotMachine().Slots()) {
        auto r = slot.transf->WorldRect();
        EXPECT_EQ(FindButtonAt(root, {r.x + r.w / 2, r.y + r.h / 2}), slot.transf);
    }
    // A click on the spin button releases the loop.
    auto spin = app->Find(SpinPath)->WorldRect();
    app->Tap({spin.x + spin.w / 2, spin.y + spin.h / 2});
    EXPECT_FALSE(Controller().WaitingForSpin());
    ASSERT_TRUE(WaitForSpin());
    EXPECT_GE(Controller().Turn, 1);
    EXPECT_TRUE(fs::exists(dir / "archive.sav"));
    EXPECT_EQ(app->Find("MainScene/PanelCoin/PanelCoin/top/money/amount")->Text->text,
              PanelCoin::MoneyText(Controller().Money));
    EXPECT_FALSE(app->Audio().PlayedClips().empty()) << "the coins sound";
}

TEST_F(MainSceneTest, AStartedGameResumesTheStoredRunAtTheSameStep) {
    Launch();
    SpinOnce();
    SpinOnce();
    int task = Controller().TaskId, turn = Controller().Turn, step = Controller().Step;
    double money = Controller().Money;

    Launch();
    EXPECT_EQ(Controller().TaskId, task);
    EXPECT_EQ(Controller().Turn, turn);
    EXPECT_EQ(Controller().Step, step);
    EXPECT_DOUBLE_EQ(Controller().Money, money);
    const auto* row = Controller().GetCurrentTask();
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(app->Find("MainScene/PanelSlotMachine/PanelSlotMachine/status/turn")->Text->text,
              StringTable::Format(GoalTextId, row->spins - turn, row->goal));
    SpinOnce();
}

TEST_F(MainSceneTest, ProgressThatCannotBeSavedIsToldOnceAndThePlayGoesOn) {
    Launch();
    SpinOnce();
    int told = 0;
    bool showing = false;
    const auto watch = [&] {
        const bool now = PanelMessage::Instance->TipImage().ActiveInHierarchy() &&
                         PanelMessage::Instance->TipLabel().Text->text ==
                             StringTable::Get(SaveFailureTip::TextId);
        if (now && !showing) ++told;
        showing = now;
    };
    // Every write now fails: a folder stands where the temporary file is made.
    fs::create_directories(dir / "archive.sav.tmp");
    const int task = Controller().TaskId, turn = Controller().Turn;
    SpinOnce(watch);
    EXPECT_TRUE(Controller().TaskId != task || Controller().Turn != turn) << "the run goes on";
    EXPECT_TRUE(ArchiveManager::SavesFailing());
    SpinOnce(watch);
    EXPECT_EQ(told, 1) << "told once, not at every save";

    // Saving works again, then fails again: told again.
    fs::remove(dir / "archive.sav.tmp");
    SpinOnce(watch);
    EXPECT_FALSE(ArchiveManager::SavesFailing());
    fs::create_directories(dir / "archive.sav.tmp");
    SpinOnce(watch);
    EXPECT_EQ(told, 2);
}

TEST_F(MainSceneTest, AutoplayPlaysAWholeRunThenANewRunOfTheFirstLevelStarts) {
    MainScene::Options options;
    options.autoplay = true;
    options.policy = ChoosePolicy::Greedy;
    bool ended = false;
    options.onRunEnded = [&ended] { ended = true; };
    Launch(options);
    ASSERT_TRUE(StepUntil([&] { return ended; }, 200000, 0.1));
    EXPECT_FALSE(ArchiveManager::Archive().playing);

    // Without a listener the scene opens again on a new run of level 1.
    options.onRunEnded = nullptr;
    Launch(options);
    EXPECT_EQ(ArchiveManager::Archive().level, 1);
    EXPECT_TRUE(ArchiveManager::Archive().playing);
    EXPECT_EQ(Controller().Turn, 0);
    EXPECT_EQ(Controller().TaskId, 101);
}

}  // namespace
}  // namespace com::ostrune::fennicrest::testing
