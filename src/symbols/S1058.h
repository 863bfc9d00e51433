#pragma once
#include "core/Symbol.h"

namespace com::ostrune::fennicrest {

// Yields its product for one spin and eats itself; whenever it is eaten it spawns `count`
// items drawn with the rarity weights `rare`.
class S1058 : public Symbol {
  public:
    struct C : SymbolConfig {
        std::vector<double> rare;
        int count = 0;
        void Fields(ConfigFields& f) override {
            f.DoubleArray("rare", rare);
            f.Int("count", count);
        }
    };

    void OnSpinWish() override;
    void OnConsumed(Symbol& s) override;
};

}  // namespace com::ostrune::fennicrest
