#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "core/GameSession.h"
#include "core/HeadlessScreens.h"
#include "engine/Random.h"
#include "engine/Scheduler.h"
#include "save/ArchiveManager.h"
#include "support/ScratchDir.h"
#include "support/TestTables.h"

namespace com::ostrune::fennicrest::testing {
namespace {

// Headless screens that remember what the player was shown.
class RecordingScreens : public HeadlessScreens {
  public:
    std::vector<DealRequest> offers;
    std::vector<bool> results;  // true for a win popup, false for a loss
    std::vector<State> popups;
    std::string lastLevelEnd;
    // When set, the run is killed while this offer (0-based) is on show.
    int killAtOffer = -1;

    Routine ProcessChoose(DealRequest& request,
                          std::function<void(DealRequest&)> onReroll) override {
        offers.push_back(request);
        if (killAtOffer >= 0 && static_cast<int>(offers.size()) == killAtOffer + 1)
            throw RoutineAbort("killed while an offer is shown");
        request.result = PickOption(request);
        co_return;
    }
    void Popup(bool win, std::function<void(bool)> choose) override {
        results.push_back(win);
        HeadlessScreens::Popup(win, std::move(choose));
    }
    Routine ProcessPopUp(State st) override {
        popups.push_back(st);
        co_return;
    }
    void OnLevelEnd(const std::string& reason) override { lastLevelEnd = reason; }
};

// A level whose board yields exactly 4 coins a spin: two producers of 2 and nothing to deal
// (every offer comes up empty because no other symbol is unlocked).
class GameLoop : public ::testing::Test {
  protected:
    TestTables tables;
    RecordingScreens screens;
    std::unique_ptr<GameSession> session;
    std::optional<std::filesystem::path> dataDir;

    void SetUp() override {
        tables.Symbol(1001, "s1001", 2)
            .Symbol(1005, "s1001", 50, nullptr, 1, 1, -1, Json{{"level", 9}})
            .Level(1, "1001,1001")
            .Level(2, "1001")
            .ClearTasks();
    }

    void TearDown() override {
        session.reset();
        Scheduler::Instance().StopAll();
        Scheduler::Instance().ClearLastError();
        ArchiveManager::Shutdown();
        if (dataDir) std::filesystem::remove_all(*dataDir);
    }

    void UseDataDir() {
        dataDir = ScratchDir("loop");
        std::filesystem::remove_all(*dataDir);
        std::filesystem::create_directories(*dataDir);
    }

    // Opens the game scene on the stored archive (a new run unless one is stored).
    void Open(uint64_t seed = 3) {
        // Level 2 is there to be unlocked; the loader wants every level to have a task.
        tables.Task(201, 2, 1, 1, 4, 0, 0);
        tables.Load();
        if (!ArchiveManager::Initialized()) ArchiveManager::Initialize(dataDir);
        EngineRandom::Instance().Seed(seed);
        screens.Install();
        session = std::make_unique<GameSession>();
        session->Start();
    }

    // Presses spin whenever asked until the run ends, is killed, or `spins` presses were made.
    int Play(int maxSpins = 1000) {
        int spins = 0;
        auto& scheduler = Scheduler::Instance();
        for (int frame = 0; frame < 100000 && !scheduler.Idle(); ++frame) {
            if (session->Controller.WaitingForSpin()) {
                if (spins == maxSpins) break;
                session->Controller.Spin();
                ++spins;
            }
            scheduler.Advance(1.0 / 60.0);
        }
        return spins;
    }

    // Ends the scene as the application would on a kill, keeping only what is on disk.
    void Kill() {
        session.reset();
        Scheduler::Instance().StopAll();
        ArchiveManager::Shutdown();
    }

    GameController& Controller() { return session->Controller; }
};

TEST_F(GameLoop, PayingAGoalDownToExactlyZeroPassesTheTask) {
    tables.Task(101, 1, 0, 2, 8, 2, 1).Task(102, 1, 1, 1, 100, 0, 0);
    Open();
    Play();
    // Task 101: 2 spins x 4 coins = 8 paid exactly; tokens granted; the final task is lost.
    EXPECT_EQ(screens.results, std::vector<bool>{false});
    EXPECT_EQ(Controller().TokenReroll, 2);
    EXPECT_EQ(Controller().TokenRemove, 1);
    EXPECT_EQ(screens.lastLevelEnd, "fail");
    EXPECT_FALSE(ArchiveManager::Archive().playing);
}

TEST_F(GameLoop, ALostTaskIsRevivedOnceWithTheConfiguredMoney) {
    tables.Config(3, 30)
        .Task(101, 1, 0, 1, 10, 0, 0)
        .Task(102, 1, 0, 1, 30, 0, 0)
        .Task(103, 1, 1, 1, 1000, 0, 0);
    Open();
    Play();
    // 101: 4 - 10 < 0 -> revived to 30; 102: 30 + 4 - 30 = 4 passes; 103 (final) lost, no revival.
    EXPECT_EQ(screens.results, (std::vector<bool>{false, false}));
    EXPECT_EQ(Controller().TokenRevival, 0);
    EXPECT_EQ(screens.lastLevelEnd, "fail");
}

TEST_F(GameLoop, WinningTheFinalTaskUnlocksTheNextLevel) {
    tables.Task(101, 1, 1, 1, 4, 0, 0).Task(102, 1, 2, 1, 4, 0, 0).Task(201, 2, 1, 1, 4, 0, 0);
    Open();
    Play();
    EXPECT_EQ(screens.results, std::vector<bool>{true});
    EXPECT_EQ(screens.lastLevelEnd, "win");
    auto& ar = ArchiveManager::Archive();
    EXPECT_EQ(ar.unlockLevels, (std::vector<int>{1, 2}));
    EXPECT_EQ(ar.level, -1);
    EXPECT_FALSE(ar.playing);
}

TEST_F(GameLoop, EndlessPlayRepeatsTheEndlessTaskUnderItsOwnId) {
    tables.Task(101, 1, 1, 1, 4, 0, 0).Task(102, 1, 2, 2, 6, 0, 0);
    screens.Endless = true;
    Open();
    Play(21);
    // Win at 101, then 102 repeats: each round of two spins earns 8 and pays 6, so it never
    // fails; after 1 + 2 x 10 spins the tenth round has just been paid.
    EXPECT_EQ(Controller().TaskId, 102);
    EXPECT_EQ(Controller().Turn, 0);
    EXPECT_EQ(Controller().Money, 4 - 4 + 10 * (8 - 6));
    EXPECT_EQ(ArchiveManager::Archive().levelTraceInfo.endless, 1);
}

TEST_F(GameLoop, ATaskOfOneSpinGoesStraightToTheFirstRareOfferAndTheItemOffers) {
    tables.Task(101, 1, 0, 1, 0, 0, 0, 2, "2,3,4").Task(102, 1, 1, 1, 1000, 0, 0);
    Open();
    Play(1);
    ASSERT_GE(screens.offers.size(), 3u);
    const DealRequest& first = screens.offers[0];
    EXPECT_EQ(first.symbolType, SymbolType::Mark);
    ASSERT_TRUE(first.optionWeights.has_value());
    ASSERT_EQ(first.optionWeights->size(), 3u);
    for (int i = 0; i < 3; ++i) {
        const RarityWeights& w = (*first.optionWeights)[i];
        for (int r = 0; r < 4; ++r) EXPECT_EQ(w[r].scale, r == i + 1 ? 1.0 : 0.0);
    }
    EXPECT_EQ(screens.offers[1].symbolType, SymbolType::Item);
    EXPECT_EQ(screens.offers[2].symbolType, SymbolType::Item);
}

TEST_F(GameLoop, TheFirstTaskOfALevelShowsTheLevelBeginBeforeTheReview) {
    tables.Task(101, 1, 1, 1, 1000, 0, 0);
    Open();
    Play();
    ASSERT_GE(screens.popups.size(), 2u);
    EXPECT_EQ(screens.popups[0], IPanelTask::State::LevelBegin);
    EXPECT_EQ(screens.popups[1], IPanelTask::State::Review);
}

TEST_F(GameLoop, ARunKilledWhileAnOfferIsShownResumesWithTheSameOffer) {
    // Only symbols with a positive supply are offered.
    tables.Symbol(1002, "s1001", 1, nullptr, 1, 1, 5)
        .Symbol(1003, "s1001", 1, nullptr, 1, 1, 5)
        .Symbol(1004, "s1001", 1, nullptr, 1, 1, 5);
    tables.Task(101, 1, 0, 5, 0, 0, 0).Task(102, 1, 1, 1, 1000, 0, 0);
    UseDataDir();
    screens.killAtOffer = 1;
    Open();
    Play();
    ASSERT_EQ(screens.offers.size(), 2u);
    DealRequest shown = screens.offers[1];
    ASSERT_TRUE(shown.options && !shown.options->empty());
    Kill();

    screens.offers.clear();
    screens.killAtOffer = -1;
    Open(/*seed=*/99);
    Play(0);
    ASSERT_FALSE(screens.offers.empty());
    EXPECT_EQ(screens.offers[0].options, shown.options);
}

TEST_F(GameLoop, ARunKilledAfterThePlacementResolvesTheSamePlacementAgain) {
    tables.Task(101, 1, 0, 5, 0, 0, 0).Task(102, 1, 1, 1, 1000, 0, 0);
    UseDataDir();
    Open();
    bool killed = false;
    std::vector<std::pair<int, int>> placed;
    Controller().StepSaved = [&](int step) {
        if (step != GameController::Placed || killed) return;
        killed = true;
        for (const auto& s : session->Slot.Symbols) placed.emplace_back(s->x, s->y);
        throw RoutineAbort("killed after the placement");
    };
    Play();
    ASSERT_TRUE(killed);
    Kill();

    Open(/*seed=*/77);
    EXPECT_EQ(Controller().Step, GameController::Placed);
    std::vector<std::pair<int, int>> restored;
    for (const auto& s : session->Slot.Symbols) restored.emplace_back(s->x, s->y);
    EXPECT_EQ(restored, placed);
    double before = Controller().Money;
    Play(0);
    EXPECT_EQ(Controller().Money, before + 4);
}

}  // namespace
}  // namespace com::ostrune::fennicrest::testing
