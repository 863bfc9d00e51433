/*
 * Checks what the archive manager writes, what it reads back and when it falls back to a fresh
 * archive. On disk the tests go round a loop: change the archive in memory, save, close and reopen
 * the manager, then look at what came back. A stored run also needs a live game session, both when
 * it is saved and when it is restored. The manager is static state shared by the tests, so the
 * fixture shuts it down before and after each one. The last tests cover deferred text, where an
 * archive without a folder puts its text together only when someone asks for it.
 */
#include <gtest/gtest.h>
#include <spdlog/sinks/ostream_sink.h>
#include <spdlog/spdlog.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "core/GameSession.h"
#include "save/ArchiveManager.h"
#include "support/ScratchDir.h"
#include "support/TestTables.h"

namespace com::ostrune::fennicrest::testing {
namespace {

namespace fs = std::filesystem;

// Works in a scratch folder and catches the log in a string, so a test can demand a certain
// message or none at all. Nothing is initialized in SetUp, which lets a test write its own archive
// first.
class ArchiveTest : public ::testing::Test {
  protected:
    fs::path dir;
    std::ostringstream log;
    std::shared_ptr<spdlog::sinks::ostream_sink_mt> sink;

    void SetUp() override {
        dir = ScratchDir("archive");
        fs::remove_all(dir);
        fs::create_directories(dir);
        sink = std::make_shared<spdlog::sinks::ostream_sink_mt>(log);
        spdlog::default_logger()->sinks().push_back(sink);
        ArchiveManager::Shutdown();
    }
    void TearDown() override {
        auto& sinks = spdlog::default_logger()->sinks();
        // The logger is shared by the whole process, while the stream behind this sink ends with
        // the fixture, so the sink has to be taken out again.
        sinks.erase(std::remove(sinks.begin(), sinks.end(), sink), sinks.end());
        ArchiveManager::Shutdown();
        fs::remove_all(dir);
    }
    fs::path File() const { return dir / "archive.sav"; }
    void Write(const std::string& text) const { std::ofstream(File(), std::ios::binary) << text; }
    std::string Read() const {
        std::ifstream in(File(), std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // Closing first throws away the state in memory, so what a test sees after Open was read from
    // the folder or is a default.
    void Open() {
        ArchiveManager::Shutdown();
        ArchiveManager::Initialize(dir);
    }
};

TEST_F(ArchiveTest, FirstLaunchStartsFreshAndWritesNothing) {
    Open();
    auto& ar = ArchiveManager::Archive();
    EXPECT_EQ(ar.unlockLevels, std::vector<int>{1});
    EXPECT_EQ(ar.level, 1);
    EXPECT_FALSE(ar.playing);
    EXPECT_TRUE(ar.bookedSymbols.empty());
    // Initialize alone must not create the file; only a save does.
    EXPECT_FALSE(fs::exists(File()));
    EXPECT_EQ(ArchiveManager::LastLoadOutcome(), ArchiveManager::LoadOutcome::NoFile);
}

TEST_F(ArchiveTest, SavedTextIsCompactInMemberOrderWithAByteOrderMark) {
    Open();
    auto& ar = ArchiveManager::Archive();
    ar.bookedSymbols.push_back({1003, false});
    ar.levelTraceInfo.coin = 12;
    ArchiveManager::Save();
    // Pins the exact bytes: the byte order mark, the order of the members, no spaces, and a coin
    // value of 12 written as 12.0 while whole-number members have no fraction. A change to any of
    // these changes the stored format.
    EXPECT_EQ(Read(),
              "\xEF\xBB\xBF{\"ver\":10,\"unlock\":[1],\"book\":[{\"id\":1003,\"visit\":false}],"
              "\"level\":1,\"playing\":false,\"levelTrace\":{\"taskId\":0,\"turn\":0,"
              "\"levelTime\":0,\"endless\":0,\"coin\":12.0,\"tokenRemove\":0,\"tokenReroll\":0,"
              "\"nMark\":0}}");
    Open();
    EXPECT_EQ(ArchiveManager::Archive().bookedSymbols.size(), 1u);
    EXPECT_EQ(ArchiveManager::Archive().levelTraceInfo.coin, 12.0);
}

// Version 9 is refused although its text is well-formed, because the saves here carry version 10.
// Nothing is taken over from it, so level 2 is gone, and this is not logged as damage.
TEST_F(ArchiveTest, AnotherVersionLoadsFreshWithoutALogLine) {
    Write("{\"ver\":9,\"unlock\":[1,2]}");
    Open();
    EXPECT_EQ(ArchiveManager::LastLoadOutcome(), ArchiveManager::LoadOutcome::OtherVersion);
    EXPECT_EQ(ArchiveManager::Archive().unlockLevels, std::vector<int>{1});
    EXPECT_EQ(log.str(), "");
}

TEST_F(ArchiveTest, ADamagedFileIsKeptAsideAndAFreshArchiveStarts) {
    // The text breaks off inside the booked symbols, before any stored run. So the whole load
    // fails, and even the complete unlock list [1,2] ahead of the break is not used. Damage inside
    // the run costs only the run.
    const std::string damaged = "{\"ver\":10,\"unlock\":[1,2],\"book\":[{\"id\":10";
    Write(damaged);
    Open();
    EXPECT_EQ(ArchiveManager::LastLoadOutcome(), ArchiveManager::LoadOutcome::Failed);
    EXPECT_NE(log.str().find("Error loading game archive! A new game is created automaticly."),
              std::string::npos);
    EXPECT_EQ(ArchiveManager::Archive().unlockLevels, std::vector<int>{1});
    std::ifstream bad(dir / "archive.sav.bad", std::ios::binary);
    std::ostringstream kept;
    kept << bad.rdbuf();
    EXPECT_EQ(kept.str(), damaged);
}

TEST_F(ArchiveTest, SavingReplacesTheFileWholeAndLeavesNoTemporary) {
    Open();
    ArchiveManager::Save();
    ArchiveManager::Archive().unlockLevels.push_back(2);
    // The second save meets an existing file, so this covers replacing it and not just creating
    // it.
    ArchiveManager::Save();
    EXPECT_NE(Read().find("\"unlock\":[1,2]"), std::string::npos);
    EXPECT_FALSE(fs::exists(dir / "archive.sav.tmp"));
}

TEST_F(ArchiveTest, AStartUpLoadWithoutAGameSkipsTheStoredRun) {
    TestTables tables;
    tables.Symbol(1001, "s1001", 2).Level(1, "1001");
    tables.Load();
    Open();
    {
        GameSession session;
        session.StartEmpty();
        session.Slot.AddSymbol(1001, 0, true);
        // Marks a run as in progress while the session is alive, and the saved text then has a
        // "game" part.
        ArchiveManager::Archive().playing = true;
        ArchiveManager::Archive().levelTraceInfo.turn = 4;
        ArchiveManager::Save();
    }
    EXPECT_NE(Read().find("\"game\":{\"money\":"), std::string::npos);
    Open();  // no game controller exists now
    EXPECT_EQ(ArchiveManager::LastLoadOutcome(), ArchiveManager::LoadOutcome::Loaded);
    EXPECT_TRUE(ArchiveManager::Archive().playing);
    // The turn is part of the level trace, not of the run, so it can be read without a game to
    // restore into.
    EXPECT_EQ(ArchiveManager::Archive().levelTraceInfo.turn, 4);
}

TEST_F(ArchiveTest, AStoredRunRestoresTheBoardDeckAndController) {
    TestTables tables;
    tables.Symbol(1001, "s1001", 2, nullptr, 1, 1, 5).Level(1, "");
    tables.Load();
    Open();
    std::vector<int> ids;
    {
        // The first session ends with this block, so the restored one cannot share any of its
        // objects. Only the plain instance ids are carried over for comparison.
        GameSession session;
        session.StartEmpty();
        session.Controller.Money = 7.5;
        session.Controller.TokenReroll = 3;
        session.Slot.AddSymbol(1001, 0, true);
        session.Slot.AddSymbol(1001, 0, true);
        session.Slot.Spin();
        for (const auto& s : session.Slot.Symbols) ids.push_back(s->InstID);
        ArchiveManager::Archive().playing = true;
        ArchiveManager::Save();
    }
    Open();
    GameSession restored;
    restored.StartEmpty();
    // Open had already read the file, but no session existed then. This second load is the one
    // that fills the controller, the board and the deck, so it has to follow StartEmpty.
    ASSERT_EQ(ArchiveManager::Load(), ArchiveManager::LoadOutcome::Loaded);
    EXPECT_EQ(restored.Controller.Money, 7.5);
    EXPECT_EQ(restored.Controller.TokenReroll, 3);
    std::vector<int> back;
    for (const auto& s : restored.Slot.Symbols) back.push_back(s->InstID);
    // Compares ids and order, so symbols made anew with other ids, or put back in another order,
    // would fail.
    EXPECT_EQ(back, ids);
    EXPECT_EQ(restored.Deck.GetPrototype(1001)->count, 3);
}

}  // namespace
}  // namespace com::ostrune::fennicrest::testing

namespace com::ostrune::fennicrest::testing {
namespace {

TEST_F(ArchiveTest, ADeferredMemoryArchiveRendersItsTextWhenRead) {
    // Without a folder the archive lives in memory only, and the deferral applies to such an
    // archive.
    ArchiveManager::Initialize(std::nullopt);
    ArchiveManager::SetDeferredText(true);
    int observed = 0;
    ArchiveManager::SetSaveObserver([&] { ++observed; });
    auto& ar = ArchiveManager::Archive();
    ar.bookedSymbols.push_back({1003, true});
    ArchiveManager::Save();
    ar.level = 2;
    ArchiveManager::Save();
    // Both saves count and both reach the observer, even though no text has been asked for yet.
    EXPECT_EQ(ArchiveManager::SaveCount(), 2);
    EXPECT_EQ(observed, 2);
    // Read, it is the text of the state as it stands.
    EXPECT_EQ(ArchiveManager::LastSavedText(), ArchiveManager::SaveToText());
    ar.level = 3;
    ArchiveManager::Save();
    // The load must find the state of the latest save although its text was never read in between.
    ArchiveManager::Load();
    EXPECT_EQ(ArchiveManager::Archive().level, 3);
    EXPECT_EQ(ArchiveManager::Archive().bookedSymbols.size(), 1u);
    // Turned off, the pending text is rendered and every save renders again.
    ArchiveManager::Archive().level = 4;
    ArchiveManager::Save();
    ArchiveManager::SetDeferredText(false);
    const std::string four = ArchiveManager::LastSavedText();
    ArchiveManager::Archive().level = 5;
    // Level 5 was set but not saved. The text has to stay that of level 4, which shows that it was
    // fixed when deferral was turned off and no longer follows the live state.
    EXPECT_EQ(ArchiveManager::LastSavedText(), four);
}

// The deferral must not delay the disk: the file is compared right after Save, before any call
// that asks for the text.
TEST_F(ArchiveTest, AnArchiveOnDiskIsWrittenAtEverySaveEvenWhenDeferred) {
    Open();
    ArchiveManager::SetDeferredText(true);
    ArchiveManager::Archive().level = 2;
    ArchiveManager::Save();
    EXPECT_EQ(Read(), ArchiveManager::SaveToText());
    EXPECT_NE(Read().find("\"level\":2"), std::string::npos);
}

}  // namespace
}  // namespace com::ostrune::fennicrest::testing
