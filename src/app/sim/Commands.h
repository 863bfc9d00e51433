#pragma once
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

namespace com::ostrune::fennicrest {

struct SimCommon {
    std::string tables;  // empty: the bundled tables
    uint64_t seed = 1;
    bool verbose = false;
};

struct RunArgs {
    int level = 1;
    int runs = 1;
    std::string policy = "first";
    int endless = 0;
    std::string dataDir;
    int stopAfterSteps = 0;
    bool resume = false;
    // Processes playing the runs side by side; the output is that of one.
    int jobs = 1;
    // Play only runs shard, shard + shards, ... of the command (shards 1: every run).
    int shard = 0;
    int shards = 1;
    // Each line also tells what the balance report reads (picks, payments, expert actions).
    bool details = false;
    // The expert's look-ahead: rollouts per candidate and spins per rollout.
    int samples = 4;
    int horizon = 4;
};

// Reads "K/N" (0 <= K < N); false when the text is not one.
bool ParseShard(const std::string& text, int& shard, int& shards);

// Each returns the process exit status; bad input throws with a one-line message (status 2).
int RunCommand(const SimCommon& common, const RunArgs& args, std::ostream& out);
int SpinCommand(const SimCommon& common, const std::string& scenarioFile, std::ostream& out);
int LintCommand(const SimCommon& common, std::ostream& out);
// The lines and summary one process prints, from the outputs of every shard of one command.
int MergeCommand(const std::vector<std::string>& files, std::ostream& out);
int ArchiveCheckCommand(const SimCommon& common, const std::string& file, std::ostream& out);

}  // namespace com::ostrune::fennicrest
