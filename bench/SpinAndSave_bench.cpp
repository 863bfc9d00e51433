// Speed of the two hot paths: resolving a full board's spin, and a mid-run archive round trip.
#include <benchmark/benchmark.h>

#include <optional>

#include "core/SpinScenario.h"
#include "core/ValueCalculator.h"
#include "data/GameTables.h"
#include "engine/Random.h"
#include "save/ArchiveManager.h"

using namespace com::ostrune::fennicrest;

namespace {

// A full 5x4 board of producers (1001) and eaters (1003) that eat the producers of deck 10.
const char* kSymbols = R"({"Table":[
 {"id":1,"name":"空","type":1,"rarity":1,"level":1,"count":-1,"product":0,"clss":"s1","desc":""},
 {"id":1001,"name":"产","type":1,"rarity":1,"level":1,"count":-1,"product":2,"clss":"s1001","desc":""},
 {"id":1003,"name":"食","type":1,"rarity":1,"level":1,"count":-1,"product":1,"clss":"s1003",
  "config":{"deck":10,"add":3},"desc":""}]})";

void LoadBenchTables() {
    GameTables::Instance().LoadFromStrings({
        {"symbol", kSymbols},
        {"deck", R"({"Table":[{"id":10,"elements":"1001"}]})"},
        {"task",
         R"({"Table":[{"id":101,"level":1,"end":1,"spins":5,"goal":1,"reroll":0,"remove":0,"item":0,"firstRare":"1,1,1"}]})"},
        {"level", R"({"Table":[{"id":1,"init":""}]})"},
        {"weight",
         R"({"Table":[{"type":1,"task":1,"class_1":1,"class_2":0,"class_3":0,"class_4":0},{"type":2,"task":1,"class_1":1,"class_2":0,"class_3":0,"class_4":0}]})"},
        {"config", R"({"Table":[{"id":1,"number":4},{"id":2,"number":5},{"id":3,"number":10}]})"},
        {"local", R"({"Table":[]})"},
        {"rare", R"({"Table":[]})"},
    });
}

SpinScenario::Setup FullBoard() {
    SpinScenario::Setup setup;
    for (int i = 0; i < 20; ++i) setup.marks.push_back({i % 5, i / 5, i % 4 == 0 ? 1003 : 1001});
    return setup;
}

struct BenchWorld {
    BenchWorld() {
        LoadBenchTables();
        ArchiveManager::Shutdown();
        ArchiveManager::Initialize(std::nullopt);
        EngineRandom::Instance().Seed(1);
    }
};

void BM_SpinFullBoard(benchmark::State& state) {
    BenchWorld world;
    SpinScenario scenario;
    const SpinScenario::Setup setup = FullBoard();
    for (auto _ : state) {
        state.PauseTiming();
        scenario.Begin(setup);
        state.ResumeTiming();
        scenario.RunSpin();
        benchmark::DoNotOptimize(ValueCalculator::Instance().Money);
    }
}
BENCHMARK(BM_SpinFullBoard)->Unit(benchmark::kMicrosecond);

void BM_ArchiveSaveAndLoadMidRun(benchmark::State& state) {
    BenchWorld world;
    SpinScenario scenario;
    scenario.Begin(FullBoard());
    for (int i = 0; i < 3; ++i) scenario.RunSpin();  // some consumed symbols and counters
    ArchiveManager::Archive().playing = true;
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
