#pragma once
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "core/GameSession.h"
#include "core/HeadlessScreens.h"

namespace com::ostrune::fennicrest {

// A board set up by hand and spun as the game loop's resolution step does, without animations.
// The simulator's "spin" command and the behaviour tests both run on it.
class SpinScenario {
  public:
    struct MarkAt {
        int x = 0;
        int y = 0;
        int id = 0;
    };
    struct Setup {
        int task = 101;
        std::vector<MarkAt> marks{};
        std::vector<int> items{};
        int remove = 0;
        int reroll = 0;
    };

    // Needs the tables loaded and the archive initialised.
    SpinScenario();
    ~SpinScenario();

    // A fresh run with an empty board; items join first, then the marks, in order.
    void Begin(const Setup& setup);
    // One spin: marks placed, listed marks moved onto their cells, then the spin resolved.
    void RunSpin();
    // Places nothing: resolves a spin on the board as it stands (tests that arrange cells).
    void ResolveOnly();
    // The spin's outcome as the simulator prints it.
    nlohmann::ordered_json Report(int spinNumber) const;

    GameSession& Session() { return *_session; }
    HeadlessScreens& Screens() { return _screens; }
    // The instances of the listed marks, in the listed order (null when one did not join).
    const SymbolList& Marks() const { return _marks; }
    const SymbolList& Items() const { return _items; }

  private:
    void MoveMarksToTheirCells();
    // Fills _cells with the mark on each cell; false unless every active mark (and every
    // listed one) sits alone on a cell of the board.
    bool IndexCells();
    void MoveMarksOneByOne();
    void MoveMarkToItsCell(size_t i);

    HeadlessScreens _screens;
    std::unique_ptr<GameSession> _session;
    Setup _setup;
    SymbolList _marks;
    SymbolList _items;
    std::vector<Symbol*> _cells;
};

}  // namespace com::ostrune::fennicrest
