#pragma once
#include "core/Symbol.h"

namespace com::ostrune::fennicrest {

// Earns its product from every mark that is eaten, whoever eats it.
// The coins are credited to the item with the eaten mark as their source.
class S2001 : public Symbol {
  public:
    void OnConsumed(Symbol& s) override {
        if (s.IsMark()) MakeCoinAddWish(s.InstID, InstID, Product(), true);
    }
};

}  // namespace com::ostrune::fennicrest
