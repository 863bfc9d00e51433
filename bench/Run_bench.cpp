// Speed of the game's own tables: one offer of three marks, and whole headless runs of level 1
// with the greedy policy (the simulator's inner loop), with their allocations.
#include <benchmark/benchmark.h>

#include <optional>

#include "AllocationCounter.h"
#include "core/HeadlessRun.h"
#include "core/SpinScenario.h"
#include "data/GameTables.h"
#include "engine/Random.h"
#include "save/ArchiveManager.h"

using namespace com::ostrune::fennicrest;

namespace {

// Puts the process-wide singletons into the same state before either benchmark. Shutdown comes
// before Initialize because an earlier benchmark in this process may have left an archive set up.
void LoadGameTables() {
    GameTables::Instance().LoadFromDirectory(GameTables::DefaultTablesDir());
    ArchiveManager::Shutdown();
    ArchiveManager::Initialize(std::nullopt);
    EngineRandom::Instance().Seed(1);
}

void BM_OfferThreeMarks(benchmark::State& state) {
    LoadGameTables();
    SpinScenario scenario;
    scenario.Begin({});
    Dealer& dealer = scenario.Session().DealerObject;
    bench::AllocationMeter allocations;
    size_t offered = 0;
    for (auto _ : state) {
        // Built anew outside the counted span, so a call never starts with the options of the one
        // before.
        DealRequest request;
        request.symbolType = SymbolType::Mark;
        request.optionCount = 3;
        allocations.Start();
        dealer.BuildOptions(request);
        allocations.Stop();
        // Missing options count as zero. The check after the loop sees only the last iteration's
        // number.
        offered = request.options ? request.options->size() : 0;
    }
    if (offered != 3) state.SkipWithError("the offer did not hold three marks");
    state.counters["allocs"] = allocations.PerSample();
}
BENCHMARK(BM_OfferThreeMarks)->Unit(benchmark::kMicrosecond);

void BM_WholeRunLevel1Greedy(benchmark::State& state) {
    LoadGameTables();
    bench::AllocationMeter allocations;
    long spins = 0;
    // Seeds run 1, 2, 3 and on, so the averages cover different runs, and how many depends on the
    // iteration count.
    uint64_t seed = 1;
    for (auto _ : state) {
        HeadlessRun::Options options;
        options.level = 1;
        options.policy = ChoosePolicy::Greedy;
        options.seed = seed++;
        allocations.Start();
        const HeadlessRun::Result result = HeadlessRun::Play(options);
        allocations.Stop();
        spins += result.spins;
    }
    state.counters["allocs"] = allocations.PerSample();
    // The library divides the sum by the measured time: 600 spins in 2 seconds show as 300.
    state.counters["spins/s"] =
        benchmark::Counter(static_cast<double>(spins), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_WholeRunLevel1Greedy)->Unit(benchmark::kMillisecond);

}  // namespace
