// The archive stores the run in play through IArchivedGame alone: a stand-in game with one
// field is saved, restored and abandoned like the rules core's controller.
#include <gtest/gtest.h>

#include "save/ArchiveManager.h"
#include "save/IArchivedGame.h"
#include "save/JsonStreamReader.h"
#include "save/JsonStreamWriter.h"

namespace com::ostrune::fennicrest::testing {
namespace {

// Saving and loading must name the same members in the same order, because the stream reads by
// position.
struct StandInRun : IJsonSerializer {
    int coins = 0;
    void OnSave(JsonStreamWriter& w) override { w.Property("coins", coins); }
    void OnLoad(JsonStreamReader& r) override { r.Property("coins", coins); }
};

struct StandInGame : IArchivedGame {
    StandInRun run;
    bool inPlay = true;
    int abandoned = 0;
    // A null pointer tells the manager that no run is in play, so there is nothing to fill on a
    // load or to write on a save.
    IJsonSerializer* RunInPlay() override { return inPlay ? &run : nullptr; }
    void OnStoredRunAbandoned() override { ++abandoned; }
};

class ArchivedGameTest : public ::testing::Test {
  protected:
    StandInGame game;
    IArchivedGame* installed = nullptr;

    void SetUp() override {
        // The current game is a global pointer. The former one is put back only after the
        // shutdown, and before this fixture's game is destroyed.
        installed = IArchivedGame::Current();
        IArchivedGame::SetCurrent(&game);
        ArchiveManager::Shutdown();
        ArchiveManager::InitializeFromText("");
    }
    void TearDown() override {
        ArchiveManager::Shutdown();
        IArchivedGame::SetCurrent(installed);
    }
    // Renders the archive with a run in play and returns the text without going through a file.
    std::string StoredRun(int coins) {
        game.run.coins = coins;
        ArchiveManager::Archive().playing = true;
        return ArchiveManager::SaveToText();
    }
};

TEST_F(ArchivedGameTest, TheRunInPlayIsTheGameMemberAndComesBack) {
    std::string text = StoredRun(42);
    EXPECT_NE(text.find(R"("game":{"coins":42})"), std::string::npos) << text;
    // Cleared so that the 42 below can only come from the text.
    game.run.coins = 0;
    EXPECT_EQ(ArchiveManager::LoadFromText(text), ArchiveManager::LoadOutcome::Loaded);
    EXPECT_EQ(game.run.coins, 42);
    EXPECT_TRUE(ArchiveManager::Archive().playing);
}

TEST_F(ArchivedGameTest, OutsidePlayAStoredRunIsKeptUnread) {
    std::string text = StoredRun(42);
    game.inPlay = false;
    game.run.coins = 0;
    EXPECT_EQ(ArchiveManager::LoadFromText(text), ArchiveManager::LoadOutcome::Loaded);
    EXPECT_EQ(game.run.coins, 0);
    EXPECT_TRUE(ArchiveManager::Archive().playing);
    // The archive still says that a run is in play, but the game offers none. Save throws here
    // instead of writing an archive that has lost its run.
    EXPECT_THROW(ArchiveManager::Save(), std::logic_error) << "no run to write";
}

TEST_F(ArchivedGameTest, AResetAbandonsAStoredRunOnce) {
    ArchiveManager::Archive().playing = true;
    ArchiveManager::Reset();
    // The first reset has already cleared the playing flag, so this one finds no run and the count
    // stays at 1.
    ArchiveManager::Reset();
    EXPECT_EQ(game.abandoned, 1);
    EXPECT_FALSE(ArchiveManager::Archive().playing);
}

}  // namespace
}  // namespace com::ostrune::fennicrest::testing
