#pragma once
#include "core/GameSlot.h"
#include "core/Symbol.h"

namespace com::ostrune::fennicrest {

// Every `turn`-th turn, makes marks the subclass picks neighbours of every symbol. It counts its
// turns and answers the board's neighbour queries while it is in play.
class PeriodicWidener : public Symbol, public INeighborFinder {
  public:
    struct C : SymbolConfig {
        int turn = 0;
        void Fields(ConfigFields& f) override { f.Int("turn", turn); }
    };

    int _turn = 0;

    void PersistFields(PersistFieldList& fields) override;
    void OnInit(int id, SymbolPrototype& p) override;
    void OnTurnBegin() override { _turn += 1; }
    bool Widening() override;
};

}  // namespace com::ostrune::fennicrest
