#include "app/sim/Commands.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <stdexcept>

#include "app/sim/ArchiveCheck.h"
#include "app/sim/Lint.h"
#include "app/sim/ScenarioFile.h"
#include "core/HeadlessRun.h"
#include "core/SpinScenario.h"
#include "data/GameTables.h"
#include "engine/AtomicFile.h"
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
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot open " + path);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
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
    for (int i = 0; i < runs; ++i) {
        if (i > 0 && options.dataDir) RestoreArchive(archiveFile, stored);
        options.seed = common.seed + static_cast<uint64_t>(i);
        HeadlessRun::Result r = HeadlessRun::Play(options);
        if (r.outcome == "win") ++wins;
        totalSpins += r.spins;
        out << Line(ordered_json{{"run", i},
                                 {"seed", options.seed},
                                 {"level", r.level},
                                 {"outcome", r.outcome},
                                 {"tasks", r.tasks},
                                 {"spins", r.spins},
                                 {"money", r.money},
                                 {"marks", r.marks}})
            << "\n";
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
    scenario.Begin(file.setup);
    for (int n = 1; n <= file.spins; ++n) {
        file.ApplyActions(scenario, n);
        scenario.RunSpin();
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
