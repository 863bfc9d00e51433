#pragma once
#include "core/Symbol.h"

namespace com::ostrune::fennicrest {

// Yields its product and multiplies every neighbour by `mult`; it eats itself once its spins
// reach the times limit (1, unless other symbols raise it this turn).
class S1054 : public Symbol {
  public:
    struct C : SymbolConfig {
        double mult = 0.0;
        void Fields(ConfigFields& f) override { f.Double("mult", mult); }
    };

    EffectiveTimesCmp* cp = nullptr;
    int _turn = 0;

    void OnInit(int id, SymbolPrototype& p) override { cp = AddComponent<EffectiveTimesCmp>(); }
    void PersistFields(PersistFieldList& fields) override;
    void OnSpin() override;
    void OnSpinWish() override;
};

}  // namespace com::ostrune::fennicrest
