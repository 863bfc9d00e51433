#pragma once
#include "core/Symbol.h"

namespace com::ostrune::fennicrest {

// Yields its product and eats itself once its spins reach the times limit: by itself it
// lasts one spin; symbols that raise the limit keep it alive.
class S1060 : public Symbol {
  public:
    int _turn = 0;
    EffectiveTimesCmp* cp = nullptr;

    void OnInit(int id, SymbolPrototype& p) override { cp = AddComponent<EffectiveTimesCmp>(); }
    void PersistFields(PersistFieldList& fields) override;
    void OnSpin() override;
    void OnSpinWish() override;
};

}  // namespace com::ostrune::fennicrest
