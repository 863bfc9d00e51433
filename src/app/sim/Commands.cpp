#include "app/sim/Commands.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <stdexcept>

#include "app/sim/Lint.h"
#include "core/HeadlessRun.h"
#include "core/SpinScenario.h"
#include "data/GameTables.h"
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

template <class T>
T Field(const ordered_json& j, const char* key, T fallback) {
    auto it = j.find(key);
    if (it == j.end() || it->is_null()) return fallback;
    try {
        return it->get<T>();
    } catch (const std::exception&) {
        throw std::runtime_error(std::string("scenario field \"") + key + "\" has the wrong type");
    }
}

SpinScenario::Setup ParseScenario(const ordered_json& j) {
    if (!j.is_object()) throw std::runtime_error("the scenario must be a JSON object");
    SpinScenario::Setup setup;
    setup.task = Field(j, "task", 101);
    setup.items = Field(j, "items", std::vector<int>{});
    setup.remove = Field(j, "remove", 0);
    setup.reroll = Field(j, "reroll", 0);
    auto marks = j.find("marks");
    if (marks != j.end() && !marks->is_null()) {
        if (!marks->is_array())
            throw std::runtime_error("scenario field \"marks\" must be an array");
        for (const auto& m : *marks) {
            if (!m.is_object() || !m.contains("id"))
                throw std::runtime_error("each scenario mark needs an \"id\"");
            setup.marks.push_back({Field(m, "x", 0), Field(m, "y", 0), Field(m, "id", 0)});
        }
    }
    return setup;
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
    for (int i = 0; i < runs; ++i) {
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
    ordered_json j;
    try {
        j = ordered_json::parse(ReadFile(scenarioFile));
    } catch (const nlohmann::json::parse_error& e) {
        throw std::runtime_error("scenario " + scenarioFile + " is not valid JSON: " + e.what());
    }
    SpinScenario::Setup setup = ParseScenario(j);
    int spins = Field(j, "spins", 1);
    LoadTables(common);
    ArchiveManager::Shutdown();
    ArchiveManager::Initialize(std::nullopt);
    EngineRandom::Instance().Seed(Field<uint64_t>(j, "seed", common.seed));
    SpinScenario scenario;
    scenario.Begin(setup);
    for (int n = 1; n <= spins; ++n) {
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
    ArchiveManager::Shutdown();
    ArchiveManager::Initialize(std::nullopt);
    auto outcome = ArchiveManager::LoadFromText(text);
    const auto& ar = ArchiveManager::Archive();
    const char* result = outcome == ArchiveManager::LoadOutcome::Loaded         ? "loaded"
                         : outcome == ArchiveManager::LoadOutcome::OtherVersion ? "other-version"
                                                                                : "fresh";
    ordered_json report{{"file", file}, {"result", result}};
    if (outcome == ArchiveManager::LoadOutcome::Loaded) {
        report["version"] = ar.arVer;
        report["level"] = ar.level;
        report["playing"] = ar.playing;
        report["unlock"] = ar.unlockLevels;
        report["booked"] = ar.bookedSymbols.size();
    }
    out << Line(report) << "\n";
    return outcome == ArchiveManager::LoadOutcome::Loaded ? 0 : 1;
}

}  // namespace com::ostrune::fennicrest
