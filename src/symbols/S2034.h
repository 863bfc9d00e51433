#pragma once
#include <vector>

#include "core/Symbol.h"

namespace com::ostrune::fennicrest {

// Shifts the rarity weights of every mark of id `symbol` on the board, and adds one more such
// mark to the board after every `count` consumptions of non-empty symbols.
class S2034 : public Symbol {
  public:
    struct C : SymbolConfig {
        int count = 0;
        int symbol = 0;
        std::vector<double> rare;
        void Fields(ConfigFields& f) override {
            f.Int("count", count);
            f.Int("symbol", symbol);
            f.DoubleArray("rare", rare);
        }
    };

    int _nConsumed = 0;

    void PersistFields(PersistFieldList& fields) override;
    void OnSpin() override;
    void OnConsumed(Symbol& s) override;
};

}  // namespace com::ostrune::fennicrest
