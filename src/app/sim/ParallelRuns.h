#pragma once
#include <functional>
#include <string>

namespace com::ostrune::fennicrest {

// What one run of `fennicrest-sim run` reports.
struct RunReport {
    std::string line;  // the run's output line, without the newline
    bool won = false;
    long spins = 0;
};

// Plays runs 0 to runs - 1 on `jobs` child processes, run i on process i % jobs, and hands the
// reports to `report` in run order as they come in, so that the output is that of one process.
// Each process starts as a copy of this one (tables loaded, nothing played); `play` runs in
// them. A run that throws ends the command with that error once the reports before it are out.
void PlayRunsInProcesses(int runs, int jobs, const std::function<RunReport(int run, int job)>& play,
                         const std::function<void(const RunReport&)>& report);

}  // namespace com::ostrune::fennicrest
