#pragma once
#include "core/Symbol.h"

namespace com::ostrune::fennicrest {

// When used, the player gets `chance` extra mark offers of three options each, drawn with the
// rarity weights `rare`, presented at once.
class S2024 : public Symbol {
  public:
    struct C : SymbolConfig {
        int chance = 0;
        std::vector<double> rare;
        void Fields(ConfigFields& f) override {
            f.Int("chance", chance);
            f.DoubleArray("rare", rare);
        }
    };

    void OnUse() override;
};

}  // namespace com::ostrune::fennicrest
