/*
 * Starts and ends one game per test on top of process-wide singletons. Begin builds the scenario
 * that the spin, mark and count helpers go through, so they need it to have run first.
 */
#include "support/BoardFixture.h"

#include "core/GameSlot.h"
#include "engine/Scheduler.h"

namespace com::ostrune::fennicrest::testing {

void BoardFixture::Begin(const SpinScenario::Setup& setup, uint64_t seed) {
    tables.Load();
    ArchiveManager::Shutdown();
    ArchiveManager::Initialize(std::nullopt);
    // Seeding comes before the scenario starts, so random draws made while the board is set up
    // repeat too.
    EngineRandom::Instance().Seed(seed);
    _scenario = std::make_unique<SpinScenario>();
    _scenario->Begin(setup);
}

void BoardFixture::TearDown() {
    // Also fine when a test never called Begin: resetting an empty pointer does nothing.
    _scenario.reset();
    Scheduler::Instance().StopAll();
    Scheduler::Instance().ClearLastError();
    ArchiveManager::Shutdown();
}

double BoardFixture::CoinsOf(const SymbolPtr& s) const {
    const auto* c = ValueCalculator::Instance().Find(s->InstID);
    return c ? c->coins : 0.0;
}

int BoardFixture::CountOnBoard(int dataId) const {
    int n = 0;
    for (const auto& s : _scenario->Session().Slot.Symbols)
        if (s->DataID == dataId) ++n;
    return n;
}

}  // namespace com::ostrune::fennicrest::testing
