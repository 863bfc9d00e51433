#include "app/sim/Commands.h"

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <stdexcept>

#include "app/sim/ArchiveCheck.h"
#include "app/sim/Lint.h"
#include "app/sim/ParallelRuns.h"
#include "app/sim/ScenarioFile.h"
#include "core/HeadlessRun.h"
#include "core/SpinScenario.h"
#include "data/GameTables.h"
#include "engine/AtomicFile.h"
#include "engine/JsonLimits.h"
#include "engine/Random.h"
#include "save/ArchiveManager.h"
#include "save/JsonTextWriter.h"

namespace com::ostrune::fennicrest {

using nlohmann::ordered_json;

namespace {

std::filesystem::path TablesDir(const SimCommon& common) {
    return common.tables.empty() ? GameTables::DefaultTablesDir()
                                 : std::filesystem::path(common.tables);
}

void LoadTables(const SimCommon& common) {
    GameTables::Instance().LoadFromDirectory(TablesDir(common));
}

// One compact line, numbers written as the archive writes them.
std::string Line(const ordered_json& j) {
    std::string text;
    JsonTextWriter w(text);
    w.WriteValue(j);
    return text;
}

std::string ReadFile(const std::string& path) {
    // A folder opens as a stream that reads nothing: it would pass for an empty file. A device
    // or a pipe may never end (/dev/zero filled the memory); a huge file may not fit.
    FileText file = ReadRegularFile(path, MaxJsonBytes);
    if (file.status == FileText::Status::Missing) throw std::runtime_error("cannot open " + path);
    if (!file.Read()) throw std::runtime_error(file.error);
    return std::move(file.text);
}

// What a file holds, or none when there is no file.
std::optional<std::string> StoredArchive(const std::filesystem::path& file) {
    if (!std::filesystem::exists(file)) return std::nullopt;
    return ReadFile(file.string());
}

// Puts the archive back as it was before the first run.
void RestoreArchive(const std::filesystem::path& file, const std::optional<std::string>& text) {
    if (text)
        WriteFileAtomically(file, *text);
    else
        std::filesystem::remove(file);
}

// A fresh folder of this process for the archive of one job.
std::filesystem::path JobFolder(int job) {
    auto folder = std::filesystem::temp_directory_path() /
                  ("fennicrest-sim-" + std::to_string(::getpid()) + "-job" + std::to_string(job));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    return folder;
}

struct FolderCleanup {
    const std::vector<std::filesystem::path>& folders;
    ~FolderCleanup() {
        std::error_code ec;
        for (const auto& f : folders) std::filesystem::remove_all(f, ec);
    }
};

// Moves what a job's folder holds into the data folder, replacing what is there; what the job
// folder lacks is gone from the data folder too, as a single process would have left it.
void TakeFolder(const std::filesystem::path& from, const std::filesystem::path& to) {
    auto file = to / "archive.sav";
    if (!std::filesystem::exists(from / "archive.sav")) std::filesystem::remove(file);
    for (const auto& e : std::filesystem::directory_iterator(from))
        if (e.is_regular_file())
            std::filesystem::copy_file(e.path(), to / e.path().filename(),
                                       std::filesystem::copy_options::overwrite_existing);
}

}  // namespace

int RunCommand(const SimCommon& common, const RunArgs& args, std::ostream& out) {
    LoadTables(common);
    if (args.resume && args.dataDir.empty()) throw std::runtime_error("--resume needs --data-dir");
    if (!args.dataDir.empty()) std::filesystem::create_directories(args.dataDir);
    HeadlessRun::Options options;
    options.level = args.level;
    ParseChoosePolicy(args.policy, options.policy);
    options.endless = args.endless;
    options.stopAfterSteps = args.stopAfterSteps;
    options.resume = args.resume;
    if (!args.dataDir.empty()) options.dataDir = args.dataDir;
    options.deferArchiveText = true;

    int wins = 0;
    long totalSpins = 0;
    auto started = std::chrono::steady_clock::now();
    int runs = args.resume ? 1 : args.runs;
    // Every run starts from the archive as it was before the first: a won run's unlock must
    // not change the runs after it.
    std::filesystem::path archiveFile;
    std::optional<std::string> stored;
    if (options.dataDir) {
        archiveFile = *options.dataDir / "archive.sav";
        stored = StoredArchive(archiveFile);
    }
    auto play = [&](int i, HeadlessRun::Options o) {
        o.seed = common.seed + static_cast<uint64_t>(i);
        HeadlessRun::Result r = HeadlessRun::Play(o);
        RunReport report;
        report.won = r.outcome == "win";
        report.spins = r.spins;
        report.line = Line(ordered_json{{"run", i},
                                        {"seed", o.seed},
                                        {"level", r.level},
                                        {"outcome", r.outcome},
                                        {"tasks", r.tasks},
                                        {"spins", r.spins},
                                        {"money", r.money},
                                        {"marks", r.marks}});
        return report;
    };
    auto count = [&](const RunReport& r) {
        if (r.won) ++wins;
        totalSpins += r.spins;
        out << r.line << "\n";
    };
    int jobs = std::min(args.jobs, runs);
    if (jobs <= 1) {
        for (int i = 0; i < runs; ++i) {
            if (i > 0 && options.dataDir) RestoreArchive(archiveFile, stored);
            count(play(i, options));
        }
    } else {
        // Each process keeps its runs' archive in a folder of its own; the data folder ends
        // as the last run left it, as with one process.
        std::vector<std::filesystem::path> folders;
        if (options.dataDir)
            for (int job = 0; job < jobs; ++job) folders.push_back(JobFolder(job));
        FolderCleanup cleanup{folders};
        out.flush();
        PlayRunsInProcesses(
            runs, jobs,
            [&](int i, int job) {
                HeadlessRun::Options o = options;
                if (o.dataDir) {
                    o.dataDir = folders[static_cast<size_t>(job)];
                    RestoreArchive(*o.dataDir / "archive.sav", stored);
                }
                return play(i, o);
            },
            count);
        if (options.dataDir)
            TakeFolder(folders[static_cast<size_t>((runs - 1) % jobs)], *options.dataDir);
    }
    double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    out << Line(ordered_json{{"summary", true},
                             {"runs", runs},
                             {"wins", wins},
                             {"winRate", runs ? static_cast<double>(wins) / runs : 0.0},
                             {"spins", totalSpins},
                             {"seconds", seconds},
                             {"spinsPerSecond", seconds > 0 ? totalSpins / seconds : 0.0}})
        << "\n";
    return 0;
}

int SpinCommand(const SimCommon& common, const std::string& scenarioFile, std::ostream& out) {
    ScenarioFile file = ScenarioFile::Parse(ReadFile(scenarioFile));
    LoadTables(common);
    file.Check();
    ArchiveManager::Shutdown();
    ArchiveManager::Initialize(std::nullopt);
    EngineRandom::Instance().Seed(file.hasSeed ? file.seed : common.seed);
    SpinScenario scenario;
    file.Start(scenario);
    for (int n = 1; n <= file.spins; ++n) {
        file.PlaySpin(scenario, n);
        out << Line(scenario.Report(n)) << "\n";
    }
    return 0;
}

int LintCommand(const SimCommon& common, std::ostream& out) {
    return RunLint(TablesDir(common), out);
}

int ArchiveCheckCommand(const SimCommon& common, const std::string& file, std::ostream& out) {
    std::string text = ReadFile(file);
    LoadTables(common);
    ArchiveCheck check = ArchiveCheck::Run(text);
    ordered_json report{{"file", file}, {"result", check.result}};
    if (!check.error.empty()) report["error"] = check.error;
    for (const auto& [key, value] : check.report.items()) report[key] = value;
    out << Line(report) << "\n";
    return check.Ok() ? 0 : 1;
}

}  // namespace com::ostrune::fennicrest
