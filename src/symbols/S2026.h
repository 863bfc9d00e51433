#pragma once
#include "core/Symbol.h"

namespace com::ostrune::fennicrest {

// Eats itself in its `turn`-th spin; whenever it is eaten it leaves one of every id of `deck`
// behind, in list order. Its spin count is kept with the run.
class S2026 : public Symbol {
  public:
    struct C : SymbolConfig {
        int turn = 0;
        int deck = 0;
        void Fields(ConfigFields& f) override {
            f.Int("turn", turn);
            f.Int("deck", deck);
        }
    };

    int _turn = 0;

    void PersistFields(PersistFieldList& fields) override;
    void OnSpin() override;
    void OnConsumed(Symbol& s) override;
};

}  // namespace com::ostrune::fennicrest
