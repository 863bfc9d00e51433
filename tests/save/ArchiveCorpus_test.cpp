// Every archive of the fuzz corpus, played as the game would: the start-up load, the game scene's
// resume, three spins. The damaged ones once crashed or hung the game; their names say what must
// come of them ("fresh-": a fresh archive, "run-lost-": the levels and the book stay, a new run
// starts whole).
#include <gtest/gtest.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>

#include "core/GameSession.h"
#include "core/HeadlessScreens.h"
#include "data/GameTables.h"
#include "engine/Preferences.h"
#include "engine/Scheduler.h"
#include "save/ArchiveManager.h"
#include "support/SourceTree.h"

namespace com::ostrune::fennicrest {
namespace {

namespace fs = std::filesystem;
using Outcome = ArchiveManager::LoadOutcome;

fs::path CorpusDir() {
    return testing::SourceTree() / "fuzz" / "corpus" / "archive";
}

// Binary mode keeps the bytes as stored, including a byte order mark. A file that cannot be opened
// gives an empty string.
std::string ReadText(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Directory iteration has no defined order, so the names are sorted to keep the order of the test
// parameters stable.
std::vector<std::string> CorpusFiles() {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(CorpusDir())) names.push_back(e.path().filename());
    std::sort(names.begin(), names.end());
    return names;
}

// A search that may start no later than index 0 can only match at the front, so the rest of the
// string is not scanned.
bool StartsWith(const std::string& s, const char* prefix) {
    return s.rfind(prefix, 0) == 0;
}

class CorpusPlay : public ::testing::Test {
  protected:
    void SetUp() override {
        _level = spdlog::get_level();
        // Damaged archives are expected to log errors, so logging is silenced here and the former
        // level is put back in TearDown.
        spdlog::set_level(spdlog::level::off);
        GameTables::Instance().LoadFromDirectory(GameTables::DefaultTablesDir());
        Preferences::Instance().SetInt("ShowAnimation", 0);
        // The scheduler is shared by the whole process, and a routine or error left by an earlier
        // test would otherwise show up in this one.
        Scheduler::Instance().StopAll();
        Scheduler::Instance().ClearLastError();
    }
    void TearDown() override {
        Scheduler::Instance().StopAll();
        Scheduler::Instance().ClearLastError();
        ArchiveManager::Shutdown();
        spdlog::set_level(_level);
    }
    // The meta progress of the undamaged archive the corpus was made from.
    static ArchiveManager::ArchiveData BaseArchive() {
        // Loads through the same static manager as the test itself. The data is therefore copied
        // out before the shutdown, and the caller must ask for it before loading the archive under
        // test.
        ArchiveManager::InitializeFromText(ReadText(CorpusDir() / "mid-run.sav"));
        ArchiveManager::ArchiveData base = ArchiveManager::Archive();
        ArchiveManager::Shutdown();
        return base;
    }

  private:
    spdlog::level::level_enum _level = spdlog::level::info;
};

class ArchiveCorpus : public CorpusPlay, public ::testing::WithParamInterface<std::string> {};

TEST_P(ArchiveCorpus, PlaysWithoutCrashOrHangAndKeepsWhatItCan) {
    const std::string name = GetParam();
    const ArchiveManager::ArchiveData base = BaseArchive();
    ArchiveManager::InitializeFromText(ReadText(CorpusDir() / name));
    Outcome startUp = ArchiveManager::LastLoadOutcome();
    if (StartsWith(name, "fresh-")) {
        EXPECT_EQ(startUp, Outcome::Failed);
        EXPECT_NE(ArchiveManager::LastLoadError(), "");
    }

    HeadlessScreens screens;
    screens.Install();
    auto session = std::make_unique<GameSession>();
    session->Start();
    auto& ar = ArchiveManager::Archive();
    auto& controller = session->Controller;
    if (StartsWith(name, "run-lost-")) {
        EXPECT_EQ(ArchiveManager::LastLoadOutcome(), Outcome::RunDropped);
        EXPECT_NE(ArchiveManager::LastLoadError(), "");
        EXPECT_EQ(ar.unlockLevels, base.unlockLevels);
        EXPECT_EQ(ar.bookedSymbols.size(), base.bookedSymbols.size());
    }
    if (StartsWith(name, "stats-reset-")) {
        EXPECT_EQ(ar.levelTraceInfo.turn, 0);
    }
    if (!StartsWith(name, "fresh-") && !StartsWith(name, "run-lost-")) {
        EXPECT_EQ(ArchiveManager::LastLoadOutcome(), Outcome::Loaded);
    } else {
        // A new run, whole: nothing of the damaged run carries over.
        EXPECT_EQ(controller.TaskId, 101);
        EXPECT_EQ(controller.Money, 0);
        EXPECT_EQ(controller.TurnMoney, 0);
        EXPECT_EQ(controller.Turn, 0);
        EXPECT_EQ(controller.Step, GameController::TaskBegin);
    }

    auto& scheduler = Scheduler::Instance();
    int spins = 0;
    for (int frame = 0; frame < 20000 && spins < 3 && !scheduler.Idle(); ++frame) {
        if (controller.WaitingForSpin()) {
            controller.Spin();
            ++spins;
        }
        scheduler.Advance(1.0 / 60.0);
        ASSERT_FALSE(scheduler.LastError()) << scheduler.LastError()->Message;
    }
    EXPECT_EQ(spins, 3);
    session.reset();
}

INSTANTIATE_TEST_SUITE_P(Files, ArchiveCorpus, ::testing::ValuesIn(CorpusFiles()),
                         [](const auto& info) {
                             // GoogleTest allows only letters, digits and underscores here, so
                             // "mid-run.sav" becomes "mid_run". File names must stay distinct
                             // after this change, since test names have to be unique.
                             std::string n = info.param;
                             n = n.substr(0, n.find('.'));
                             std::replace(n.begin(), n.end(), '-', '_');
                             return n;
                         });

// Each check of the restored run has files of its own that only it refuses: with the check gone,
// the run would be restored (and the loop wait on a step it does not know, or deal symbols of
// no kind).
TEST_F(CorpusPlay, EachRestoredRunCheckRefusesItsFilesAndSaysWhy) {
    struct Case {
        const char* prefix;
        const char* reason;
    };
    const Case cases[] = {
        {"run-lost-step-", "is not a step of the loop"}, {"run-lost-symbol-type-", "has type"},
        {"run-lost-task-", "is not in the task table"},  {"run-lost-money-", "number overflow"},
        {"run-lost-turnMoney-", "number overflow"},
    };
    HeadlessScreens screens;
    screens.Install();
    for (const auto& c : cases) {
        int files = 0;
        for (const std::string& name : CorpusFiles()) {
            if (!StartsWith(name, c.prefix)) continue;
            ++files;
            ArchiveManager::Shutdown();
            ArchiveManager::InitializeFromText(ReadText(CorpusDir() / name));
            auto session = std::make_unique<GameSession>();
            session->Start();
            EXPECT_EQ(ArchiveManager::LastLoadOutcome(), Outcome::RunDropped) << name;
            EXPECT_NE(ArchiveManager::LastLoadError().find(c.reason), std::string::npos)
                << name << ": " << ArchiveManager::LastLoadError();
            session.reset();
            Scheduler::Instance().StopAll();
        }
        EXPECT_GE(files, 2) << c.prefix;
    }
}

// No archive text holds money beyond a double (the reader refuses 1e400), so the check is
// asked directly, on a run restored from a real archive.
TEST_F(CorpusPlay, ARestoredRunWithMoneyThatIsNotFiniteDoesNotFit) {
    HeadlessScreens screens;
    screens.Install();
    ArchiveManager::InitializeFromText(ReadText(CorpusDir() / "mid-run.sav"));
    auto session = std::make_unique<GameSession>();
    session->Start();
    ASSERT_EQ(ArchiveManager::LastLoadOutcome(), Outcome::Loaded);
    auto& controller = session->Controller;
    EXPECT_NO_THROW(controller.CheckRestoredRun());
    constexpr double Inf = std::numeric_limits<double>::infinity();
    for (double* money : {&controller.Money, &controller.TurnMoney}) {
        for (double bad : {Inf, -Inf, std::numeric_limits<double>::quiet_NaN()}) {
            const double kept = *money;
            *money = bad;
            try {
                controller.CheckRestoredRun();
                ADD_FAILURE() << bad << " passed";
            } catch (const std::exception& e) {
                EXPECT_NE(std::string(e.what()).find("the money is not finite"), std::string::npos)
                    << e.what();
            }
            *money = kept;
        }
    }
    session.reset();
}

}  // namespace
}  // namespace com::ostrune::fennicrest
