#pragma once
#include <vector>

#include "core/Symbol.h"

namespace com::ostrune::fennicrest {

// Scales this turn's mark offer rarity weights by `rare`, one factor per rarity 1 to 4.
// The dealer resets those weights at every turn.
class S2051 : public Symbol {
  public:
    struct C : SymbolConfig {
        std::vector<double> rare;
        void Fields(ConfigFields& f) override { f.DoubleArray("rare", rare); }
    };

    void OnSpin() override;
};

}  // namespace com::ostrune::fennicrest
