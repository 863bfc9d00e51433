// fennicrest-sim: plays runs headless, resolves hand-made boards, checks the tables and archives.
#include <spdlog/sinks/stdout_sinks.h>
#include <spdlog/spdlog.h>
#include <CLI/CLI.hpp>

#include <iostream>

#include "app/CliChecks.h"
#include "app/sim/Commands.h"

using namespace com::ostrune::fennicrest;

// Reads the command line into plain argument structs and passes them to one command, whose return
// value becomes the exit code. A refused command line and an exception that escapes a command both
// end with 2.
int main(int argc, char** argv) {
    // Standard output carries the JSON lines; log lines go to standard error.
    spdlog::set_default_logger(spdlog::stderr_logger_st("sim"));
    // Information lines stay hidden until the parse has shown whether --verbose was given.
    spdlog::set_level(spdlog::level::warn);
    spdlog::set_pattern("%l: %v");
    CLI::App app{"Fennicrest simulator: headless runs, spin scenarios, table lint, archive check"};
    // A call without a subcommand is refused by the parser, as is one that names two.
    app.require_subcommand(1);

    SimCommon common;
    // Commands that share these options write into the same struct. That causes no clash, as a
    // call runs one subcommand.
    auto addCommon = [&common](CLI::App* cmd) {
        cmd->add_option("--tables", common.tables, "Folder holding the eight table files");
        cmd->add_option("--seed", common.seed, "Random seed")->check(SeedNumber());
        cmd->add_flag("-v,--verbose", common.verbose, "Log information lines too");
    };

    RunArgs run;
    auto* runCmd = app.add_subcommand("run", "Play whole runs and print one JSON line per run");
    addCommon(runCmd);
    // The option pointers are kept because --resume, declared further down, excludes them by
    // pointer.
    auto* level = runCmd->add_option("--level", run.level, "Level id")->check(Positive());
    auto* runs = runCmd->add_option("--runs", run.runs, "Number of runs")->check(Positive());
    runCmd->add_option("--policy", run.policy, "first|greedy|pass|random|expert")
        ->check(CLI::IsMember({"first", "greedy", "pass", "random", "expert"}));
    runCmd->add_option("--endless", run.endless, "Endless tasks to play after a win")
        ->check(NotNegative());
    runCmd->add_option("--data-dir", run.dataDir, "Keep archive.sav in this folder")
        ->check(FolderToWrite());
    runCmd
        ->add_option("--stop-after-steps", run.stopAfterSteps,
                     "Stop right after this many saved steps, as if killed")
        ->check(NotNegative());
    auto* jobs =
        runCmd->add_option("--jobs", run.jobs, "Play the runs on this many processes side by side")
            ->check(Positive());
    // CLI11 stores a reference and writes during the parse, so this, like the other bound
    // variables, has to live until then. The text is not read afterwards: the validator puts its
    // two numbers into run.
    std::string shardText;
    auto* shard = runCmd
                      ->add_option("--shard", shardText,
                                   "Play only runs K, K+N, K+2N, ... (K/N, 0 <= K < N); "
                                   "merge puts the shards together")
                      ->check(CLI::Validator(
                          [&run](std::string& text) {
                              // CLI11 takes an empty string as approval and other text as the
                              // error to show. For "1/4" the run plays 1, 5, 9 and so on, while
                              // "4/4" is refused because K must stay below N.
                              return ParseShard(text, run.shard, run.shards)
                                         ? std::string()
                                         : "--shard takes K/N with 0 <= K < N";
                          },
                          "K/N"));
    runCmd->add_option("--samples", run.samples, "Expert: rollouts per candidate")
        ->check(Positive());
    runCmd->add_option("--horizon", run.horizon, "Expert: spins per rollout")->check(NotNegative());
    runCmd->add_flag("--details", run.details,
                     "Add the picks, the payments and the expert's actions to each line");
    // The stored run is one run of its own level: these would be ignored without a word.
    runCmd->add_flag("--resume", run.resume, "Continue the run stored in --data-dir")
        ->excludes(level)
        ->excludes(runs)
        ->excludes(jobs)
        ->excludes(shard);

    std::vector<std::string> mergeFiles;
    auto* mergeCmd = app.add_subcommand(
        "merge",
        "Put the outputs of the shards of one run command together, as one process prints");
    // merge gets no common options: its command takes only the files and the output stream.
    mergeCmd->add_option("files", mergeFiles, "The outputs of every shard")->required();

    std::string scenario;
    auto* spinCmd = app.add_subcommand("spin", "Resolve the spins of a scenario file");
    addCommon(spinCmd);
    spinCmd->add_option("--scenario", scenario, "Scenario JSON file")->required();

    auto* lintCmd = app.add_subcommand("lint", "Check the tables against what the code needs");
    addCommon(lintCmd);

    std::string archiveFile;
    auto* archiveCmd = app.add_subcommand("archive", "Archive tools");
    auto* checkCmd = archiveCmd->add_subcommand("check", "Load a file as the archive");
    addCommon(checkCmd);
    checkCmd->add_option("file", archiveFile, "The archive file")->required();
    // The archive command does nothing by itself, so its check subcommand has to be named; the
    // dispatch below tests only checkCmd.
    archiveCmd->require_subcommand(1);

    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // exit prints the help or the error and gives 0 for a request such as --help. The
        // library's various error codes are folded into 2, the code used for failures below.
        int code = app.exit(e);
        return code == 0 ? 0 : 2;
    }
    if (common.verbose) spdlog::set_level(spdlog::level::info);

    try {
        // A subcommand converts to true when the command line named it.
        if (*runCmd) return RunCommand(common, run, std::cout);
        if (*mergeCmd) return MergeCommand(mergeFiles, std::cout);
        if (*spinCmd) return SpinCommand(common, scenario, std::cout);
        if (*lintCmd) return LintCommand(common, std::cout);
        if (*checkCmd) return ArchiveCheckCommand(common, archiveFile, std::cout);
    } catch (const std::exception& e) {
        // Written to standard error, so an error text does not mix with the results on standard
        // output.
        std::cerr << "fennicrest-sim: " << e.what() << "\n";
        return 2;
    }
    // The parse has already insisted on a subcommand, so this only gives the function an end.
    return 2;
}
