// Speed of the hot paths on a full board: a spin in its stages (placement, resolution, both),
// and a mid-run archive saved and loaded. Each reports its allocations per iteration.
#include <benchmark/benchmark.h>

#include <chrono>
#include <optional>

#include "AllocationCounter.h"
#include "core/SpinScenario.h"
#include "core/ValueCalculator.h"
#include "data/GameTables.h"
#include "engine/Random.h"
#include "save/ArchiveManager.h"
#include "support/FullBoardTables.h"

using namespace com::ostrune::fennicrest;

namespace {

using testing::FullBoard;
using testing::LoadFullBoardTables;

struct BenchWorld {
    BenchWorld() {
        LoadFullBoardTables();
        ArchiveManager::Shutdown();
        ArchiveManager::Initialize(std::nullopt);
        EngineRandom::Instance().Seed(1);
    }
};

// Times one call by the steady clock: the set-up around it is not counted, and unlike
// PauseTiming (about 1 us of timer reads per iteration) the clock itself costs little.
template <class Fn>
double SecondsOf(Fn&& fn) {
    const auto start = std::chrono::steady_clock::now();
    fn();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Every iteration starts the full board afresh, readies it, then times and counts `measure`.
template <class Ready, class Measure>
void TimeOnFreshBoard(benchmark::State& state, Ready ready, Measure measure) {
    BenchWorld world;
    SpinScenario scenario;
    const SpinScenario::Setup setup = FullBoard();
    bench::AllocationMeter allocations;
    for (auto _ : state) {
        scenario.Begin(setup);
        ready(scenario);
        allocations.Start();
        state.SetIterationTime(SecondsOf([&] { measure(scenario); }));
        allocations.Stop();
        benchmark::DoNotOptimize(ValueCalculator::Instance().Money);
    }
    state.counters["allocs"] = allocations.PerSample();
}

void BM_SpinFullBoard(benchmark::State& state) {
    TimeOnFreshBoard(
        state, [](SpinScenario&) {}, [](SpinScenario& s) { s.RunSpin(); });
}
BENCHMARK(BM_SpinFullBoard)->UseManualTime()->Unit(benchmark::kMicrosecond);

// The marks dealt onto the cells, nothing resolved.
void BM_SpinPlacement(benchmark::State& state) {
    BenchWorld world;
    SpinScenario scenario;
    scenario.Begin(FullBoard());
    bench::AllocationMeter allocations;
    for (auto _ : state) {
        allocations.Start();
        scenario.Session().Slot.Spin();
        allocations.Stop();
    }
    state.counters["allocs"] = allocations.PerSample();
}
BENCHMARK(BM_SpinPlacement)->Unit(benchmark::kMicrosecond);

// The resolution of a board as it stands: effects, eating, coins.
void BM_SpinResolution(benchmark::State& state) {
    TimeOnFreshBoard(
        state, [](SpinScenario& s) { s.Session().Slot.Spin(); },
        [](SpinScenario& s) { s.ResolveOnly(); });
}
BENCHMARK(BM_SpinResolution)->UseManualTime()->Unit(benchmark::kMicrosecond);

// A board a few spins into a run: some consumed symbols and counters, a run in progress.
void MidRun(SpinScenario& scenario) {
    scenario.Begin(FullBoard());
    for (int i = 0; i < 3; ++i) scenario.RunSpin();
    ArchiveManager::Archive().playing = true;
}

void BM_ArchiveSaveMidRun(benchmark::State& state) {
    BenchWorld world;
    SpinScenario scenario;
    MidRun(scenario);
    bench::AllocationMeter allocations;
    size_t bytes = 0;
    for (auto _ : state) {
        allocations.Start();
        std::string text = ArchiveManager::SaveToText();
        allocations.Stop();
        bytes = text.size();
    }
    state.counters["allocs"] = allocations.PerSample();
    state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_ArchiveSaveMidRun)->Unit(benchmark::kMicrosecond);

void BM_ArchiveLoadMidRun(benchmark::State& state) {
    BenchWorld world;
    SpinScenario scenario;
    MidRun(scenario);
    const std::string text = ArchiveManager::SaveToText();
    bench::AllocationMeter allocations;
    for (auto _ : state) {
        allocations.Start();
        const auto outcome = ArchiveManager::LoadFromText(text);
        allocations.Stop();
        if (outcome != ArchiveManager::LoadOutcome::Loaded)
            state.SkipWithError("the archive did not load back");
    }
    state.counters["allocs"] = allocations.PerSample();
}
BENCHMARK(BM_ArchiveLoadMidRun)->Unit(benchmark::kMicrosecond);

void BM_ArchiveSaveAndLoadMidRun(benchmark::State& state) {
    BenchWorld world;
    SpinScenario scenario;
    MidRun(scenario);
    size_t bytes = 0;
    for (auto _ : state) {
        std::string text = ArchiveManager::SaveToText();
        bytes = text.size();
        if (ArchiveManager::LoadFromText(text) != ArchiveManager::LoadOutcome::Loaded)
            state.SkipWithError("the archive did not load back");
    }
    state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_ArchiveSaveAndLoadMidRun)->Unit(benchmark::kMicrosecond);

}  // namespace
