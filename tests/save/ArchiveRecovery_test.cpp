// What the archive keeps when its file is damaged, unreadable or written on a thread of its own.
#include <gtest/gtest.h>
#include <spdlog/sinks/ostream_sink.h>
#include <spdlog/spdlog.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "core/GameSession.h"
#include "core/HeadlessScreens.h"
#include "data/GameTables.h"
#include "engine/FileFaults.h"
#include "engine/FileLock.h"
#include "engine/Preferences.h"
#include "engine/Scheduler.h"
#include "save/ArchiveManager.h"
#include "support/ScratchDir.h"
#include "support/SourceTree.h"

namespace com::ostrune::fennicrest {
namespace {

namespace fs = std::filesystem;
using Outcome = ArchiveManager::LoadOutcome;

// The bytes come back untranslated, so callers can compare files exactly. A file that cannot be
// opened gives an empty string and no failure, which is why a test that takes read permission away
// must give it back before comparing.
std::string ReadText(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Changes the first match only. If `from` is not there, the text comes back unaltered and the test
// is marked as failed, so a changed corpus file cannot let a test pass on data that was never
// altered.
std::string Replaced(std::string text, const std::string& from, const std::string& to) {
    auto at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

// Offers fail while `failOffers` is set: a fault in the first steps of a resumed run.
class FailingScreens : public HeadlessScreens {
  public:
    bool failOffers = false;
    Routine ProcessChoose(DealRequest& request,
                          std::function<void(DealRequest&)> onReroll) override {
        // The flag is cleared before the throw, so exactly one offer fails and the run that starts
        // afterwards can show its own.
        if (failOffers) {
            failOffers = false;
            throw std::runtime_error("the offer cannot be shown");
        }
        return HeadlessScreens::ProcessChoose(request, std::move(onReroll));
    }
};

// Gives each test an empty folder, a captured log, the default tables and a closed archive
// manager. Initialize is left to the tests, because many must first put a file, a link or a lock
// in the folder.
class ArchiveRecovery : public ::testing::Test {
  protected:
    fs::path dir;
    std::ostringstream log;
    // Kept as a member so that TearDown can find this very sink in the default logger's list.
    std::shared_ptr<spdlog::sinks::ostream_sink_mt> sink;
    FailingScreens screens;
    // Made only in StartScene, so a test can look at the archive as loaded at start-up, before any
    // game exists to take a stored run.
    std::unique_ptr<GameSession> session;

    void SetUp() override {
        dir = testing::ScratchDir("recovery");
        // A run that was cut short may have left its folder behind, and an old archive in it would
        // change what Initialize finds.
        fs::remove_all(dir);
        fs::create_directories(dir);
        sink = std::make_shared<spdlog::sinks::ostream_sink_mt>(log);
        spdlog::default_logger()->sinks().push_back(sink);
        GameTables::Instance().LoadFromDirectory(GameTables::DefaultTablesDir());
        Preferences::Instance().SetInt("ShowAnimation", 0);
        // The manager is static and outlives each fixture, so whatever an earlier test left open
        // is closed here.
        ArchiveManager::Shutdown();
    }
    void TearDown() override {
        // The session goes first, while the scheduler and the archive manager it works with are
        // still in use. The faults and the scheduler's last error are process-wide and would
        // otherwise reach the next test.
        session.reset();
        FileFaults::Clear();
        Scheduler::Instance().StopAll();
        Scheduler::Instance().ClearLastError();
        auto& sinks = spdlog::default_logger()->sinks();
        // The sink writes into `log`, which dies with this fixture. Left in the default logger, it
        // would hold a reference to a destroyed stream.
        sinks.erase(std::remove(sinks.begin(), sinks.end(), sink), sinks.end());
        ArchiveManager::Shutdown();
        std::error_code ec;
        // One test strips the archive of all permissions. Other tests have no archive at this
        // point, so the error goes into `ec` instead of being thrown.
        fs::permissions(dir / "archive.sav", fs::perms::owner_all, fs::perm_options::add, ec);
        fs::remove_all(dir, ec);
    }
    fs::path File() const { return dir / "archive.sav"; }
    // A real archive of a run in progress (task 101, turn 3), with a second level unlocked.
    static std::string StoredRun() {
        std::string text =
            ReadText(testing::SourceTree() / "fuzz" / "corpus" / "archive" / "mid-run.sav");
        // A fresh archive has only level 1 unlocked. With [1,2] stored, a test can tell progress
        // that was kept from progress that was reset.
        return Replaced(text, "\"unlock\":[1]", "\"unlock\":[1,2]");
    }
    // The temporary stream is closed at the end of the statement, so the bytes are in the file
    // before a following Initialize reads it.
    void Write(const std::string& text) const { std::ofstream(File(), std::ios::binary) << text; }
    void StartScene() {
        // The screens go in before the session starts, so that offers shown by a resumed run
        // already pass through FailingScreens.
        screens.Install();
        session = std::make_unique<GameSession>();
        session->Start();
    }
    void Frames(int n) {
        // Each step is a sixtieth of a second, so Frames(5) advances the scheduler by about 0.083
        // seconds.
        for (int i = 0; i < n; ++i) Scheduler::Instance().Advance(1.0 / 60.0);
    }
};

TEST_F(ArchiveRecovery, ADamagedRunCostsOnlyTheRunAndIsKeptAside) {
    std::string text = StoredRun();
    // The cut falls inside the stored run: the quoted name takes 10 of the 25 characters, so 15
    // characters of what follows it remain. The unlocked levels and booked symbols stand earlier
    // in the text and are still whole.
    std::string damaged = text.substr(0, text.find("\"gameSlot\"") + 25);
    Write(damaged);
    ArchiveManager::Initialize(dir);
    EXPECT_EQ(ArchiveManager::LastLoadOutcome(), Outcome::RunDropped);
    auto& ar = ArchiveManager::Archive();
    EXPECT_EQ(ar.unlockLevels, (std::vector<int>{1, 2}));
    EXPECT_EQ(ar.bookedSymbols.size(), 2u);
    // With the run gone the flag must be off too, or the archive would announce a run that it no
    // longer holds.
    EXPECT_FALSE(ar.playing);
    EXPECT_EQ(ReadText(dir / "archive.sav.bad"), damaged);
    EXPECT_NE(log.str().find("Error loading the stored run!"), std::string::npos);
}

// The text is well-formed JSON here, so the misfit shows only when a session exists and the run is
// restored into it. The outcome therefore turns to RunDropped after StartScene and not at
// Initialize.
TEST_F(ArchiveRecovery, AStoredRunThatDoesNotFitStartsANewRunWhole) {
    // Task 110 is no task of the table; money 22, turn 3 and step 4 must not carry over.
    Write(Replaced(StoredRun(), "\"task\":101", "\"task\":110"));
    ArchiveManager::Initialize(dir);
    ASSERT_TRUE(ArchiveManager::Archive().playing);  // the start-up load does not read the run
    StartScene();
    EXPECT_EQ(ArchiveManager::LastLoadOutcome(), Outcome::RunDropped);
    EXPECT_NE(ArchiveManager::LastLoadError().find("task 110"), std::string::npos);
    auto& c = session->Controller;
    EXPECT_EQ(c.TaskId, 101);
    // These values show that nothing read before the refusal stays in the controller: the new run
    // begins from zero, not from a mixture of both runs.
    EXPECT_EQ(c.Money, 0);
    EXPECT_EQ(c.Turn, 0);
    EXPECT_EQ(c.Step, GameController::TaskBegin);
    EXPECT_EQ(ArchiveManager::Archive().unlockLevels, (std::vector<int>{1, 2}));
    EXPECT_TRUE(fs::exists(dir / "archive.sav.bad"));
    Frames(5);
    EXPECT_TRUE(c.WaitingForSpin());  // step 0 ran: the task began
}

// The load succeeds and the fault comes while the first frames run. The outcome then changes from
// Loaded to RunDropped, the file is kept aside and a new run takes the place of the resumed one.
TEST_F(ArchiveRecovery, AFailureRightAfterTheResumeCountsAsAFailedLoad) {
    // A pending offer is shown before the loop saves any step.
    Write(Replaced(StoredRun(), "\"req\":[]",
                   "\"req\":[{\"symbolType\":1,\"forced\":false,\"optionCount\":3,"
                   "\"includes\":null,\"excludes\":null,\"optionWeights\":null,"
                   "\"options\":null,\"result\":0}]"));
    ArchiveManager::Initialize(dir);
    screens.failOffers = true;
    StartScene();
    EXPECT_EQ(ArchiveManager::LastLoadOutcome(), Outcome::Loaded);
    Frames(5);
    EXPECT_EQ(ArchiveManager::LastLoadOutcome(), Outcome::RunDropped);
    // The failure was dealt with by dropping the run, so no error remains in the scheduler. In the
    // next test the same fault does remain there.
    EXPECT_FALSE(Scheduler::Instance().LastError());
    auto& c = session->Controller;
    EXPECT_EQ(c.TaskId, 101);
    EXPECT_EQ(c.Turn, 0);
    EXPECT_TRUE(c.WaitingForSpin());
    // True because of the new run that replaced the dropped one; the unlocked levels come from the
    // stored archive.
    EXPECT_TRUE(ArchiveManager::Archive().playing);
    EXPECT_EQ(ArchiveManager::Archive().unlockLevels, (std::vector<int>{1, 2}));
    EXPECT_TRUE(fs::exists(dir / "archive.sav.bad"));
}

// The counterpart of the test before: once the run has come as far as waiting for a spin, a
// failing offer is an ordinary error. It stays in the scheduler, and the outcome is still the
// NoFile of the empty folder.
TEST_F(ArchiveRecovery, AFailureLaterInTheRunIsNotTakenForADamagedArchive) {
    ArchiveManager::Initialize(dir);
    StartScene();
    Frames(5);
    ASSERT_TRUE(session->Controller.WaitingForSpin());
    screens.failOffers = true;  // the turn offer after the first spin fails
    session->Controller.Spin();
    Frames(5);
    ASSERT_TRUE(Scheduler::Instance().LastError());
    EXPECT_EQ(ArchiveManager::LastLoadOutcome(), Outcome::NoFile);
}

// A directory in the archive's place cannot be read as a file by any user, root included, so this
// case needs no injected fault.
TEST_F(ArchiveRecovery, AnArchiveThatCannotBeReadIsNeverOverwritten) {
    fs::create_directories(File());  // exists, but is no file to read
    ArchiveManager::Initialize(dir);
    EXPECT_EQ(ArchiveManager::LastLoadOutcome(), Outcome::Unreadable);
    EXPECT_NE(log.str().find("cannot be read"), std::string::npos);
    ArchiveManager::Archive().unlockLevels.push_back(2);
    ArchiveManager::Save();
    // The save must neither remove the directory nor put a file in its place.
    EXPECT_TRUE(fs::is_directory(File()));
    EXPECT_TRUE(ArchiveManager::SavesFailing()) << "the player is to be told";
    // The session goes on from memory: the game scene's load finds what was saved.
    EXPECT_EQ(ArchiveManager::Load(), Outcome::Loaded);
    EXPECT_EQ(ArchiveManager::Archive().unlockLevels, (std::vector<int>{1, 2}));
}

// Every write fails with "no space left", as on a full disk.
TEST_F(ArchiveRecovery, ASaveOnAFullDiskKeepsThePreviousArchiveAndThePlayGoesOn) {
    for (const bool background : {false, true}) {
        SCOPED_TRACE(background ? "on the writer thread" : "before Save returns");
        // Each pass gets a new folder, so the second does not start from the archive that the
        // first one left.
        fs::remove_all(dir);
        fs::create_directories(dir);
        ArchiveManager::Initialize(dir);
        ArchiveManager::SetBackgroundWrites(background);
        ArchiveManager::Save();
        // In the background pass the file is complete only after Flush. Reading it earlier could
        // catch the writer before its work is done.
        ArchiveManager::Flush();
        const std::string kept = ReadText(File());
        EXPECT_FALSE(ArchiveManager::SavesFailing());

        FileFaults::FailWriting(ENOSPC);
        ArchiveManager::Archive().unlockLevels.push_back(2);
        EXPECT_NO_THROW(ArchiveManager::Save());
        // Flush has to come before the fault is cleared. Otherwise the writer thread might start
        // its write only after the fault is gone, and the save would succeed.
        ArchiveManager::Flush();
        FileFaults::Clear();
        EXPECT_EQ(ReadText(File()), kept);
        EXPECT_TRUE(ArchiveManager::SavesFailing());
        // Checked by symlink_status, which looks at the name itself, so a link left under that
        // name would be found as well.
        EXPECT_FALSE(fs::exists(fs::symlink_status(dir / "archive.sav.tmp")))
            << "no partial temporary file holds on to the space";
        EXPECT_NE(log.str().find("Could not save the game archive"), std::string::npos);

        // Space again: the next save lands whole.
        ArchiveManager::Save();
        ArchiveManager::Flush();
        EXPECT_FALSE(ArchiveManager::SavesFailing());
        // Level 2 was added before the failed save and not again since, so finding it here shows
        // that the failure lost nothing in memory.
        EXPECT_NE(ReadText(File()).find("\"unlock\":[1,2]"), std::string::npos);
        ArchiveManager::Shutdown();
    }
}

// Runs four cases: both ways of writing, each with a link to an existing file and a link to
// nothing. The first would show a foreign file being overwritten, the second a new file being
// created through the link.
TEST_F(ArchiveRecovery, ATemporaryFileThatIsALinkIsReplacedNotFollowed) {
    const fs::path elsewhere = dir / "elsewhere.txt";
    std::ofstream(elsewhere) << "not the game's";
    for (const bool background : {false, true}) {
        for (const fs::path& target : {elsewhere, dir / "nothing-here"}) {
            SCOPED_TRACE((background ? "writer thread, " : "") + target.filename().string());
            fs::create_symlink(target, dir / "archive.sav.tmp");
            ArchiveManager::Initialize(dir);
            ArchiveManager::SetBackgroundWrites(background);
            ArchiveManager::Archive().unlockLevels.push_back(2);
            ArchiveManager::Save();
            ArchiveManager::Flush();
            EXPECT_FALSE(ArchiveManager::SavesFailing());
            EXPECT_EQ(ReadText(elsewhere), "not the game's");
            EXPECT_FALSE(fs::exists(dir / "nothing-here")) << "nothing made through the link";
            EXPECT_FALSE(fs::exists(fs::symlink_status(dir / "archive.sav.tmp")));
            // The archive's own name must hold a plain file. Had the link itself been moved into
            // place, following it would still find a file, so the status is taken without
            // following.
            EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(File())));
            EXPECT_EQ(ReadText(File()), ArchiveManager::LastSavedText());
            ArchiveManager::Shutdown();
            // The next case must start without an archive, or its unlocked levels would build on
            // those saved here.
            fs::remove(File());
        }
    }
}

TEST_F(ArchiveRecovery, AFolderInUseByAnotherRunningGameIsReadButNeverWritten) {
    ArchiveManager::Initialize(dir);
    ArchiveManager::Archive().unlockLevels.push_back(2);
    ArchiveManager::Save();
    const std::string stored = ReadText(File());
    ArchiveManager::Shutdown();
    {
        // Stands for the other game and holds the lock until the block ends. The Shutdown above
        // gave up this game's own lock, so it can be taken here.
        FileLock otherGame(dir / "archive.lock");
        ASSERT_FALSE(otherGame.HeldElsewhere());
        ArchiveManager::Initialize(dir);
        EXPECT_EQ(ArchiveManager::Archive().unlockLevels, (std::vector<int>{1, 2})) << "read";
        // The game scene loads again to restore the stored run: it reads the same archive.
        EXPECT_EQ(ArchiveManager::Load(), ArchiveManager::LoadOutcome::Loaded);
        EXPECT_EQ(ArchiveManager::Archive().unlockLevels, (std::vector<int>{1, 2})) << "again";
        EXPECT_TRUE(ArchiveManager::SavesFailing()) << "the player is to be told";
        EXPECT_NE(log.str().find("Another running game"), std::string::npos);
        ArchiveManager::Archive().unlockLevels.push_back(3);
        ArchiveManager::Save();
        EXPECT_EQ(ReadText(File()), stored) << "what the other game saves is not written over";
        // Closed while the other lock is still held, so nothing this session holds in memory can
        // be written on the way out.
        ArchiveManager::Shutdown();
    }
    // The other game has ended: the folder is this game's again, and holds it.
    ArchiveManager::Initialize(dir);
    EXPECT_FALSE(ArchiveManager::SavesFailing());
    // A second lock on the same file finds it taken, which shows that the manager holds it again.
    EXPECT_TRUE(FileLock(dir / "archive.lock").HeldElsewhere());
    ArchiveManager::Archive().unlockLevels.push_back(3);
    ArchiveManager::Save();
    // The list is [1,2] from the disk plus the 3 added now. Had the 3 from the locked-out session
    // been stored, the text would read [1,2,3,3].
    EXPECT_NE(ReadText(File()).find("\"unlock\":[1,2,3]"), std::string::npos);
}

// Two things stand in the way at once, the lock and the directory. The outcome has to name the
// unreadable archive, since NoFile would suggest that there was nothing to keep.
TEST_F(ArchiveRecovery, AFolderInUseElsewhereWithAnUnreadableArchiveSaysSo) {
    fs::create_directories(File());  // a folder where the file should be: read by no one
    FileLock otherGame(dir / "archive.lock");
    ASSERT_FALSE(otherGame.HeldElsewhere());
    ArchiveManager::Initialize(dir);
    EXPECT_EQ(ArchiveManager::LastLoadOutcome(), Outcome::Unreadable) << "not a missing file";
    EXPECT_NE(ArchiveManager::LastLoadError().find("is not a file"), std::string::npos);
    ArchiveManager::Shutdown();
}

TEST_F(ArchiveRecovery, AnArchiveWithoutReadPermissionIsKept) {
    Write(StoredRun());
    fs::permissions(File(), fs::perms::none);
    // Root reads every file: there the refusal comes from an injected open failure.
    if (::geteuid() == 0) FileFaults::FailOpening(File(), EACCES);
    ArchiveManager::Initialize(dir);
    EXPECT_EQ(ArchiveManager::LastLoadOutcome(), Outcome::Unreadable);
    EXPECT_NE(ArchiveManager::LastLoadError().find("Permission denied"), std::string::npos)
        << ArchiveManager::LastLoadError();
    EXPECT_TRUE(ArchiveManager::SavesFailing()) << "the player is to be told";
    ArchiveManager::Archive().unlockLevels.push_back(3);
    // The file's own permissions do not keep it from being replaced: renaming another file over it
    // needs write access to the folder only. The archive survives because the manager refuses to
    // save.
    ArchiveManager::Save();
    ArchiveManager::Flush();
    FileFaults::Clear();
    // Without this, ReadText would get an empty string for any user but root, and the comparison
    // below would fail.
    fs::permissions(File(), fs::perms::owner_read, fs::perm_options::add);
    EXPECT_EQ(ReadText(File()), StoredRun());
    EXPECT_FALSE(fs::exists(dir / "archive.sav.bad"));
}

// What stands where the archive should be, and what is left there after a save.
struct OddArchive {
    const char* what;
    // Puts the odd entry at `file`; `dir` is the scratch folder, for cases that need a link
    // target.
    std::function<void(const fs::path& file, const fs::path& dir)> make;
    const char* error;  // part of the reason given
};

// GoogleTest finds this by argument-dependent lookup, so it has to stand in the namespace of
// OddArchive. Without it a failing case would be shown as raw bytes.
void PrintTo(const OddArchive& c, std::ostream* os) {
    *os << c.what;
}

class ArchiveThatIsNoPlainFile : public ArchiveRecovery,
                                 public ::testing::WithParamInterface<OddArchive> {};

// Left exactly as it is, said in the log, and played on in memory with the save-failure tip:
// a link is neither replaced by a plain file nor written through.
TEST_P(ArchiveThatIsNoPlainFile, IsLeftAsItIsAndThePlayGoesOnInMemory) {
    const OddArchive& c = GetParam();
    // Written for every case, though only the first links to it. It holds levels [1,2], so an
    // archive read through the link would show in the unlocked levels below.
    std::ofstream(dir / "elsewhere.sav", std::ios::binary) << StoredRun();
    c.make(File(), dir);
    // The type is taken without following a link, so that a link replaced by a plain file with the
    // same content would be noticed.
    const auto before = fs::symlink_status(File()).type();
    // Asked only of a regular file: file_size throws for a FIFO or a dangling link. Zero stands
    // for "no size to compare" further down.
    const auto sizeBefore =
        fs::is_regular_file(fs::symlink_status(File())) ? fs::file_size(File()) : 0;
    ArchiveManager::Initialize(dir);
    EXPECT_EQ(ArchiveManager::LastLoadOutcome(), Outcome::Unreadable);
    EXPECT_NE(ArchiveManager::LastLoadError().find(c.error), std::string::npos)
        << ArchiveManager::LastLoadError();
    EXPECT_NE(log.str().find("cannot be read and is left as it is"), std::string::npos);
    EXPECT_TRUE(ArchiveManager::SavesFailing()) << "the player is to be told";
    EXPECT_EQ(ArchiveManager::Archive().unlockLevels, (std::vector<int>{1}));
    for (const bool background : {false, true}) {
        ArchiveManager::SetBackgroundWrites(background);
        ArchiveManager::Archive().unlockLevels.push_back(2);
        ArchiveManager::Save();
        ArchiveManager::Flush();
    }
    EXPECT_EQ(fs::symlink_status(File()).type(), before);
    if (sizeBefore) {
        EXPECT_EQ(fs::file_size(File()), sizeBefore);
    }
    EXPECT_EQ(ReadText(dir / "elsewhere.sav"), StoredRun()) << "a link's target is not written";
    EXPECT_FALSE(fs::exists(fs::symlink_status(dir / "archive.sav.bad"))) << "nothing copied";
    EXPECT_FALSE(fs::exists(fs::symlink_status(dir / "archive.sav.tmp")));
    // The game scene's load finds what this session saved.
    EXPECT_EQ(ArchiveManager::Load(), Outcome::Loaded);
    // The fresh archive starts with {1}, and each of the two passes above adds a 2. Both saves are
    // therefore held in memory, whichever way of writing was set.
    EXPECT_EQ(ArchiveManager::Archive().unlockLevels, (std::vector<int>{1, 2, 2}));
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, ArchiveThatIsNoPlainFile,
    ::testing::Values(
        OddArchive{"a link to an archive",
                   [](const fs::path& file, const fs::path& dir) {
                       fs::create_symlink(dir / "elsewhere.sav", file);
                   },
                   "is a link"},
        OddArchive{"a dangling link",
                   [](const fs::path& file, const fs::path& dir) {
                       // fs::exists follows links and would say that nothing is there. The case
                       // demands Unreadable all the same, not NoFile.
                       fs::create_symlink(dir / "gone.sav", file);
                   },
                   "is a link"},
        OddArchive{"a FIFO",
                   [](const fs::path& file, const fs::path&) {
                       // A blocking open for reading waits on a FIFO until someone opens it for
                       // writing, so a load that opened it without looking at its type first could
                       // hang.
                       ASSERT_EQ(::mkfifo(file.c_str(), 0644), 0);
                   },
                   "(a FIFO)"},
        // Sparse: no gigabytes are written. Reading it whole ran out of memory and copied it.
        OddArchive{"3 GB",
                   [](const fs::path& file, const fs::path&) {
                       std::ofstream(file, std::ios::binary) << "{\"ver\":10,";
                       // 3ull << 30 is 3221225472 bytes. The suffix matters, because the value
                       // does not fit a 32-bit int.
                       fs::resize_file(file, 3ull << 30);
                   },
                   "is larger than"}));

TEST_F(ArchiveRecovery, BackgroundWritesLandWholeAndTheLatestWins) {
    ArchiveManager::Initialize(dir);
    ArchiveManager::SetBackgroundWrites(true);
    // Saves 39 times in quick succession, for levels 2 to 40. With level 1 from the start that
    // makes the 40 entries expected at the end. The writer may still be busy with one text when
    // the next arrives.
    for (int level = 2; level <= 40; ++level) {
        ArchiveManager::Archive().unlockLevels.push_back(level);
        ArchiveManager::Save();
    }
    ArchiveManager::Flush();
    EXPECT_EQ(ReadText(File()), ArchiveManager::LastSavedText());
    EXPECT_FALSE(fs::exists(dir / "archive.sav.tmp"));
    // The last save before the end still reaches the disk.
    ArchiveManager::Archive().level = 7;
    ArchiveManager::Save();
    std::string last = ArchiveManager::LastSavedText();
    // No Flush comes before this on purpose: Shutdown itself has to bring the pending save to the
    // disk.
    ArchiveManager::Shutdown();
    EXPECT_EQ(ReadText(File()), last);
    ArchiveManager::Initialize(dir);
    EXPECT_EQ(ArchiveManager::Archive().level, 7);
    EXPECT_EQ(ArchiveManager::Archive().unlockLevels.size(), 40u);
}

TEST_F(ArchiveRecovery, ALoadReadsWhatTheWriterStillHolds) {
    ArchiveManager::Initialize(dir);
    ArchiveManager::SetBackgroundWrites(true);
    ArchiveManager::Archive().level = 3;
    ArchiveManager::Save();
    // Changed in memory but not saved, so the load must discard it. Level 3 has to come back
    // however far the writer has got, since nothing waits for it here.
    ArchiveManager::Archive().level = 1;
    EXPECT_EQ(ArchiveManager::Load(), Outcome::Loaded);
    EXPECT_EQ(ArchiveManager::Archive().level, 3);
}

}  // namespace
}  // namespace com::ostrune::fennicrest
