#pragma once
#include "core/Symbol.h"

namespace com::ostrune::fennicrest {

// A plain producer: yields its product every spin.
// Nothing else.
class S2019 : public Symbol {
  public:
    void OnSpinWish() override { MakeProductionWish(Product(), false); }
};

}  // namespace com::ostrune::fennicrest
