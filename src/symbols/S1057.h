#pragma once
#include "core/Symbol.h"

namespace com::ostrune::fennicrest {

// Yields its product and makes the next mark offer hold one option drawn with the rarity
// weights `rare`; it eats itself once its spins reach the times limit.
class S1057 : public Symbol {
  public:
    struct C : SymbolConfig {
        std::vector<double> rare;
        void Fields(ConfigFields& f) override { f.DoubleArray("rare", rare); }
    };

    int _turn = 0;
    EffectiveTimesCmp* cp = nullptr;

    void OnInit(int id, SymbolPrototype& p) override { cp = AddComponent<EffectiveTimesCmp>(); }
    void PersistFields(PersistFieldList& fields) override;
    void OnSpin() override;
    void OnSpinWish() override;
};

}  // namespace com::ostrune::fennicrest
