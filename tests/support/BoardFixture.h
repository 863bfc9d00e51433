#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "core/SpinScenario.h"
#include "core/ValueCalculator.h"
#include "engine/Random.h"
#include "save/ArchiveManager.h"
#include "support/TestTables.h"

namespace com::ostrune::fennicrest::testing {

// A game over test tables with an in-memory archive and headless screens.
// Arrange tables in the test body, then Begin(...) with the symbols, then Spin().
class BoardFixture : public ::testing::Test {
  protected:
    TestTables tables;

    void TearDown() override;

    // Loads the tables, starts a fresh archive and a board holding exactly these symbols.
    void Begin(const SpinScenario::Setup& setup, uint64_t seed = 1);
    // Places the marks and resolves one spin (the listed marks keep their cells).
    void Spin() { _scenario->RunSpin(); }
    // Resolves a spin without placing the marks again.
    void Resolve() { _scenario->ResolveOnly(); }

    SpinScenario& Scenario() { return *_scenario; }
    GameSession& Session() { return _scenario->Session(); }
    GameSlot& Slot() { return Session().Slot; }
    GameController& Controller() { return Session().Controller; }
    // The i-th listed mark / item instance.
    SymbolPtr Mark(size_t i) const { return _scenario->Marks().at(i); }
    SymbolPtr Item(size_t i) const { return _scenario->Items().at(i); }
    // Coins the symbol earned in the last spin (0 when it has no record).
    double CoinsOf(const SymbolPtr& s) const;
    double SpinMoney() const { return ValueCalculator::Instance().Money; }
    int CountOnBoard(int dataId) const;

  private:
    std::unique_ptr<SpinScenario> _scenario;
};

}  // namespace com::ostrune::fennicrest::testing
