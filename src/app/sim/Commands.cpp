/*
 * Carries out the simulator's subcommands, which write JSON lines to `out`, apart from lint, which
 * leaves its output to RunLint. RunCommand numbers its runs across the whole command, seeds each
 * from its number, and plays them one after another or spread over processes. Because number and
 * seed don't depend on the split, MergeCommand can join the outputs of the shards into the lines
 * of the unsplit command. The game tables are one shared instance, loaded here before a run, a
 * scenario or an archive check starts.
 */
#include "app/sim/Commands.h"

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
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
    // None and an empty text stay apart: RestoreArchive deletes the file for none but writes an
    // empty one back for an empty text.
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
    // A process number can come round again, so a folder of the same name may be left from an
    // earlier process; its archive must not reach this job.
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    return folder;
}

struct FolderCleanup {
    const std::vector<std::filesystem::path>& folders;
    ~FolderCleanup() {
        // An exception leaving a destructor ends the program, so errors go into `ec` and a folder
        // that can't be removed stays behind.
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

// Both ratios fall back to 0 when their divisor is 0, as with an empty shard. The cast keeps the
// win rate from integer division: 1 win in 4 runs gives 0.25, not 0.
ordered_json Summary(int runs, int wins, long spins, double seconds) {
    return ordered_json{{"summary", true},
                        {"runs", runs},
                        {"wins", wins},
                        {"winRate", runs ? static_cast<double>(wins) / runs : 0.0},
                        {"spins", spins},
                        {"seconds", seconds},
                        {"spinsPerSecond", seconds > 0 ? spins / seconds : 0.0}};
}

ordered_json GainList(const std::map<int, ExpertPlayer::Action>& book) {
    ordered_json out = ordered_json::object();
    for (const auto& [id, a] : book)
        out[std::to_string(id)] = ordered_json::array({a.count, a.gain});
    return out;
}

// What the balance report reads of one run.
void AddDetails(ordered_json& line, const HeadlessRun::Result& r) {
    line["picks"] = r.picks;
    line["owned"] = r.owned;
    ordered_json payments = ordered_json::array();
    for (const auto& p : r.payments)
        payments.push_back(ordered_json::array({p.task, p.money, p.goal}));
    line["payments"] = payments;
    line["revivals"] = r.revivals;
    // A run without expert data ends its line here, so a reader must not count on `decisions` and
    // the keys after it.
    if (!r.expert) return;
    line["decisions"] = r.decisions;
    line["rerolls"] = ordered_json::array({r.expert->rerolls.count, r.expert->rerolls.gain});
    line["removed"] = GainList(r.expert->removed);
    line["used"] = GainList(r.expert->used);
    line["toggled"] = GainList(r.expert->toggled);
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
    options.lookAhead = {args.samples, args.horizon};

    int wins = 0;
    long totalSpins = 0;
    auto started = std::chrono::steady_clock::now();
    // A resume continues the one stored run, so the asked number of runs and the shard are
    // ignored.
    int runs = args.resume ? 1 : args.runs;
    // A shard plays every shards-th run of the command, numbered and seeded as in the whole.
    const int shards = args.resume ? 1 : std::max(1, args.shards);
    const int shard = args.resume ? 0 : args.shard;
    // Rounds up how many of the numbers shard, shard + shards, ... lie below `runs`. With 10 runs
    // in 3 shards, shard 0 plays (10 - 0 + 2) / 3 = 4 runs (0, 3, 6, 9) and shard 1 plays (10 - 1
    // + 2) / 3 = 3 (1, 4, 7). A shard number at or past `runs` plays none.
    const int played = shard < runs ? (runs - shard + shards - 1) / shards : 0;
    auto runOf = [&](int j) { return shard + j * shards; };
    // Every run starts from the archive as it was before the first: a won run's unlock must
    // not change the runs after it.
    std::filesystem::path archiveFile;
    std::optional<std::string> stored;
    if (options.dataDir) {
        archiveFile = *options.dataDir / "archive.sav";
        stored = StoredArchive(archiveFile);
    }
    auto play = [&](int i, HeadlessRun::Options o) {
        // The seed follows the number in the whole command, not the place in the shard or job:
        // with base seed 100, run 7 gets 107 however the work is split.
        o.seed = common.seed + static_cast<uint64_t>(i);
        HeadlessRun::Result r = HeadlessRun::Play(o);
        RunReport report;
        report.won = r.outcome == "win";
        report.spins = r.spins;
        ordered_json line{
            {"run", i},         {"seed", o.seed},   {"level", r.level}, {"outcome", r.outcome},
            {"tasks", r.tasks}, {"spins", r.spins}, {"money", r.money}, {"marks", r.marks}};
        if (args.details) AddDetails(line, r);
        report.line = Line(line);
        return report;
    };
    // The totals change here and not in `play`, since a run played in another process can't change
    // this process's variables.
    auto count = [&](const RunReport& r) {
        if (r.won) ++wins;
        totalSpins += r.spins;
        out << r.line << "\n";
    };
    // More processes than runs would leave some idle. With no runs to play `jobs` is 0, and the
    // plain loop below then does nothing, so only the summary is printed.
    int jobs = std::min(args.jobs, played);
    if (jobs <= 1) {
        for (int j = 0; j < played; ++j) {
            if (j > 0 && options.dataDir) RestoreArchive(archiveFile, stored);
            count(play(runOf(j), options));
        }
    } else {
        // Each process keeps its runs' archive in a folder of its own; the data folder ends
        // as the last run left it, as with one process.
        std::vector<std::filesystem::path> folders;
        if (options.dataDir)
            for (int job = 0; job < jobs; ++job) folders.push_back(JobFolder(job));
        // Declared after `folders`, so it is destroyed first, while the list it refers to still
        // exists; it also clears the folders when playing throws.
        FolderCleanup cleanup{folders};
        // Text still waiting in the buffer could be written twice if a child process inherits it.
        out.flush();
        PlayRunsInProcesses(
            played, jobs,
            [&](int j, int job) {
                HeadlessRun::Options o = options;
                if (o.dataDir) {
                    o.dataDir = folders[static_cast<size_t>(job)];
                    // Here the first run needs it too: the job's folder starts empty.
                    RestoreArchive(*o.dataDir / "archive.sav", stored);
                }
                return play(runOf(j), o);
            },
            count);
        // Takes run j to be played by job j % jobs: with 10 runs in 4 jobs the last is run 9, in
        // folder 9 % 4 = 1. Must come before `cleanup` goes out of scope and deletes the folders.
        if (options.dataDir)
            TakeFolder(folders[static_cast<size_t>((played - 1) % jobs)], *options.dataDir);
    }
    double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    // Counts only the runs played here. Shard 1 of 3 of a 10-run command reports runs 3, shard
    // "1/3" and of 10; MergeCommand compares the last two across files.
    ordered_json summary = Summary(played, wins, totalSpins, seconds);
    if (shards > 1) {
        summary["shard"] = std::to_string(shard) + "/" + std::to_string(shards);
        summary["of"] = runs;
    }
    out << Line(summary) << "\n";
    return 0;
}

// The numbers are stored before the final range check, so `shard` and `shards` may have changed
// even when the result is false; "3/3" does that.
bool ParseShard(const std::string& text, int& shard, int& shards) {
    size_t slash = text.find('/');
    // Also turns down an empty K or N, which the digit test below would let through and std::stoi
    // would throw on.
    if (slash == std::string::npos || slash == 0 || slash + 1 == text.size()) return false;
    auto digits = [](const std::string& t) {
        // Six digits at most keep std::stoi within the range of int.
        return t.size() <= 6 &&
               std::all_of(t.begin(), t.end(), [](char c) { return c >= '0' && c <= '9'; });
    };
    std::string k = text.substr(0, slash), n = text.substr(slash + 1);
    if (!digits(k) || !digits(n)) return false;
    shard = std::stoi(k);
    shards = std::stoi(n);
    return shards >= 1 && shard < shards;
}

// Collects the lines in maps and writes to `out` only after the checks have passed, so files that
// don't fit together print nothing. The files may come in any order.
int MergeCommand(const std::vector<std::string>& files, std::ostream& out) {
    std::map<int, std::string> lines;
    std::map<int, std::string> shardFiles;
    int shards = 0, runs = -1, wins = 0;
    long spins = 0;
    double seconds = 0;
    for (const auto& file : files) {
        std::istringstream in(ReadFile(file));
        bool summarised = false;
        std::vector<std::pair<int, std::string>> runLines;
        for (std::string text; std::getline(in, text);) {
            if (text.empty()) continue;
            // With exceptions off, broken text yields a discarded value, which is no object and so
            // fails the next test with the file's name.
            ordered_json j = ordered_json::parse(text, nullptr, false);
            auto fail = [&](const std::string& why) {
                throw std::runtime_error(file + ": " + why);
            };
            if (!j.is_object()) fail("a line is not a JSON object: " + text.substr(0, 80));
            if (j.contains("summary")) {
                if (summarised) fail("two summaries");
                summarised = true;
                // A summary without a shard stands for shard 0 of 1 with its own `runs` as the
                // total, so the output of an unsplit command merges too.
                int k = 0, n = 1, of = j.value("runs", 0);
                if (j.contains("shard") && !ParseShard(j.value("shard", ""), k, n))
                    fail("the shard of the summary is not K/N");
                if (j.contains("shard")) of = j.value("of", -1);
                if (shards != 0 && (n != shards || of != runs))
                    fail("its shards or runs differ from those of " + shardFiles.begin()->second);
                shards = n;
                runs = of;
                if (!shardFiles.emplace(k, file).second)
                    fail("shard " + std::to_string(k) + " is also in " + shardFiles[k]);
                seconds += j.value("seconds", 0.0);
                continue;
            }
            if (!j.contains("run") || !j["run"].is_number_integer()) fail("a line without a run");
            runLines.emplace_back(j["run"].get<int>(), text);
            if (j.value("outcome", "") == "win") ++wins;
            spins += j.value("spins", 0L);
        }
        if (!summarised) throw std::runtime_error(file + ": no summary (a shard that did not end)");
        // Its runs once the summary says it belongs to the same command.
        for (auto& [run, text] : runLines)
            if (!lines.emplace(run, std::move(text)).second)
                throw std::runtime_error(file + ": run " + std::to_string(run) + " is there twice");
    }
    if (files.empty()) throw std::runtime_error("merge needs the output files of the shards");
    for (int k = 0; k < shards; ++k)
        if (!shardFiles.count(k))
            throw std::runtime_error("shard " + std::to_string(k) + "/" + std::to_string(shards) +
                                     " is missing");
    for (int run = 0; run < runs; ++run)
        if (!lines.count(run))
            throw std::runtime_error("run " + std::to_string(run) + " is missing");
    // Runs 0 to runs - 1 are all present by now, so a different count means extra numbers: a line
    // for run 10 in a 10-run command makes 11.
    if (static_cast<int>(lines.size()) != runs)
        throw std::runtime_error("the shards hold runs beyond the command's " +
                                 std::to_string(runs));
    for (const auto& [run, text] : lines) out << text << "\n";
    // The seconds are those the shards spent, added up.
    out << Line(Summary(runs, wins, spins, seconds)) << "\n";
    return 0;
}

int SpinCommand(const SimCommon& common, const std::string& scenarioFile, std::ostream& out) {
    ScenarioFile file = ScenarioFile::Parse(ReadFile(scenarioFile));
    LoadTables(common);
    file.Check();
    ArchiveManager::Shutdown();
    ArchiveManager::Initialize(std::nullopt);
    // Seeded before Start, so what Start and the spins draw from this generator follows from the
    // seed. A seed in the file goes before the common one.
    EngineRandom::Instance().Seed(file.hasSeed ? file.seed : common.seed);
    SpinScenario scenario;
    file.Start(scenario);
    for (int n = 1; n <= file.spins; ++n) {
        file.PlaySpin(scenario, n);
        out << Line(scenario.Report(n)) << "\n";
    }
    return 0;
}

// Leaves the loading to RunLint, which answers tables that don't load with status 2 instead of an
// exception from LoadTables.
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
    // Any result but "loaded" gives status 1, "other-version" and "fresh" included.
    return check.Ok() ? 0 : 1;
}

}  // namespace com::ostrune::fennicrest
