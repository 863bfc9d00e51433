#pragma once
#include "core/PlayScreens.h"
#include "core/Symbol.h"

namespace com::ostrune::fennicrest {

// Pays its product whenever the player spends a reroll token on an offer.
// Nothing else.
class S2008 : public Symbol {
  public:
    void OnReroll() override { PlayScreens::Current().Coin->CollectFromItem(InstID, Product()); }
};

}  // namespace com::ostrune::fennicrest
