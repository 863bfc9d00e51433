// A spin with the saves of its steps, fifty tasks into a long run against the same early in a
// fresh one. The archive grows with the run (the consumed list above all); its save must not
// cost more for it.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>

#include "AllocationCounter.h"
#include "core/GameSession.h"
#include "core/HeadlessRun.h"
#include "core/HeadlessScreens.h"
#include "data/GameTables.h"
#include "engine/Preferences.h"
#include "engine/Random.h"
#include "engine/Scheduler.h"
#include "save/ArchiveManager.h"

using namespace com::ostrune::fennicrest;

namespace {

constexpr uint64_t kSeed = 9;  // a run that wins level 1 and goes on far into endless play

// The archive of that run as it stands at the start of its fiftieth task.
std::string ArchiveAtTask50() {
    static const std::string text = [] {
        GameTables::Instance().LoadFromDirectory(GameTables::DefaultTablesDir());
        auto dir = std::filesystem::temp_directory_path() /
                   ("fennicrest-bench-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
        HeadlessRun::Options options;
        options.policy = ChoosePolicy::Greedy;
        options.seed = kSeed;
        options.endless = 43;  // after the seven tasks of level 1
        options.dataDir = dir;
        HeadlessRun::Play(options);
        std::ifstream in(dir / "archive.sav", std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        std::filesystem::remove_all(dir);
        return s.str();
    }();
    return text;
}

// A game scene playing headless, its archive in memory, saved eagerly at every step.
class LiveRun {
  public:
    explicit LiveRun(const std::optional<std::string>& stored) {
        Scheduler::Instance().StopAll();
        ArchiveManager::Shutdown();
        if (stored) {
            ArchiveManager::InitializeFromText(*stored);
        } else {
            ArchiveManager::Initialize(std::nullopt);
            ArchiveManager::Archive().playing = false;
            ArchiveManager::Save();
        }
        Preferences::Instance().SetInt("ShowAnimation", 0);
        EngineRandom::Instance().Seed(kSeed);
        _screens.Policy = ChoosePolicy::Greedy;
        _screens.Endless = true;
        _screens.Install();
        _session.emplace();
        _session->Start();
        Settle();
    }
    ~LiveRun() {
        Scheduler::Instance().StopAll();
        _session.reset();
    }
    // One press of the spin button and everything up to the next wait for it. False once the
    // run is over.
    bool Spin() {
        if (!_session->Controller.WaitingForSpin()) return false;
        _session->Controller.Spin();
        Scheduler::Instance().Advance(1.0 / 60.0);
        return Settle();
    }

  private:
    bool Settle() {
        auto& scheduler = Scheduler::Instance();
        for (int frame = 0; frame < 10'000; ++frame) {
            if (_session->Controller.WaitingForSpin()) return true;
            if (scheduler.Idle()) return false;
            scheduler.Advance(1.0 / 60.0);
        }
        return false;
    }

    HeadlessScreens _screens;
    std::optional<GameSession> _session;
};

// Apart, so that an instruction count can be taken of the spins alone
// (valgrind --tool=callgrind --toggle-collect='*SpinOnce*').
[[gnu::noinline]] bool SpinOnce(LiveRun& run) {
    return run.Spin();
}

void SpinAndSave(benchmark::State& state, const std::optional<std::string>& stored,
                 bool deferText = false) {
    GameTables::Instance().LoadFromDirectory(GameTables::DefaultTablesDir());
    LiveRun run(stored);
    // As the simulator plays: every step is saved, but the text is rendered only when read.
    ArchiveManager::SetDeferredText(deferText);
    bench::AllocationMeter allocations;
    const int savesBefore = ArchiveManager::SaveCount();
    for (auto _ : state) {
        allocations.Start();
        const bool going = SpinOnce(run);
        allocations.Stop();
        if (!going) {
            state.SkipWithError("the run ended");
            break;
        }
    }
    state.counters["allocs"] = allocations.PerSample();
    state.counters["saves"] = static_cast<double>(ArchiveManager::SaveCount() - savesBefore) /
                              static_cast<double>(state.iterations());
    ArchiveManager::SetDeferredText(false);
    state.counters["bytes"] = static_cast<double>(ArchiveManager::LastSavedText().size());
}

void BM_SpinAndSaveFreshRun(benchmark::State& state) {
    SpinAndSave(state, std::nullopt);
}
// Thirty spins: the first task of level 1 on, as far as a losing run of this seed reaches too.
BENCHMARK(BM_SpinAndSaveFreshRun)->Unit(benchmark::kMicrosecond)->Iterations(30);

void BM_SpinAndSaveEndlessTask50(benchmark::State& state) {
    SpinAndSave(state, ArchiveAtTask50());
}
BENCHMARK(BM_SpinAndSaveEndlessTask50)->Unit(benchmark::kMicrosecond)->Iterations(30);

// The simulator's spin: the same steps with the archive's text deferred.
void BM_SimSpinFreshRun(benchmark::State& state) {
    SpinAndSave(state, std::nullopt, true);
}
BENCHMARK(BM_SimSpinFreshRun)->Unit(benchmark::kMicrosecond)->Iterations(30);

void BM_SimSpinEndlessTask50(benchmark::State& state) {
    SpinAndSave(state, ArchiveAtTask50(), true);
}
BENCHMARK(BM_SimSpinEndlessTask50)->Unit(benchmark::kMicrosecond)->Iterations(30);

// Apart, so that an instruction count can be taken of it alone
// (valgrind --tool=callgrind --toggle-collect='*SaveOnce*').
[[gnu::noinline]] std::string SaveOnce() {
    return ArchiveManager::SaveToText();
}

// One save alone after each spin (the spin untimed): what the archive adds to a spin late in a
// run against early on.
void SaveAfterSpin(benchmark::State& state, const std::optional<std::string>& stored) {
    GameTables::Instance().LoadFromDirectory(GameTables::DefaultTablesDir());
    LiveRun run(stored);
    bench::AllocationMeter allocations;
    size_t bytes = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const bool going = run.Spin();
        state.ResumeTiming();
        if (!going) {
            state.SkipWithError("the run ended");
            break;
        }
        allocations.Start();
        std::string text = SaveOnce();
        allocations.Stop();
        bytes = text.size();
    }
    state.counters["allocs"] = allocations.PerSample();
    state.counters["bytes"] = static_cast<double>(bytes);
}

void BM_ArchiveSaveFreshRun(benchmark::State& state) {
    SaveAfterSpin(state, std::nullopt);
}
BENCHMARK(BM_ArchiveSaveFreshRun)->Unit(benchmark::kMicrosecond)->Iterations(30);

void BM_ArchiveSaveEndlessTask50(benchmark::State& state) {
    SaveAfterSpin(state, ArchiveAtTask50());
}
BENCHMARK(BM_ArchiveSaveEndlessTask50)->Unit(benchmark::kMicrosecond)->Iterations(30);

}  // namespace
