// Speed of the expert policy: whole headless runs with every decision looked ahead, and the
// time one decision takes (a rollout is a load of the run's state and a few spins).
#include <benchmark/benchmark.h>

#include <optional>

#include "core/HeadlessRun.h"
#include "data/GameTables.h"
#include "save/ArchiveManager.h"

using namespace com::ostrune::fennicrest;

namespace {

void BM_WholeRunExpert(benchmark::State& state) {
    GameTables::Instance().LoadFromDirectory(GameTables::DefaultTablesDir());
    long decisions = 0;
    uint64_t seed = 1;
    for (auto _ : state) {
        HeadlessRun::Options options;
        options.level = static_cast<int>(state.range(0));
        options.policy = ChoosePolicy::Expert;
        options.seed = seed++;
        options.deferArchiveText = true;
        HeadlessRun::Result r = HeadlessRun::Play(options);
        decisions += r.decisions;
        benchmark::DoNotOptimize(r.money);
    }
    ArchiveManager::Shutdown();
    // Processor time per decision (the inverted rate is printed in seconds, "5m" for 5 ms).
    state.counters["per_decision"] = benchmark::Counter(
        static_cast<double>(decisions), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["decisions"] =
        benchmark::Counter(static_cast<double>(decisions), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_WholeRunExpert)->Arg(1)->Arg(4)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
