#pragma once
#include "core/PlayScreens.h"
#include "core/Symbol.h"

namespace com::ostrune::fennicrest {

// Pays its product for every symbol removed from the board, itself included.
// Eating is not removal and pays nothing.
class S2005 : public Symbol {
  public:
    void OnRemoved(Symbol& s) override {
        PlayScreens::Current().Coin->CollectFromItem(InstID, Product());
    }
};

}  // namespace com::ostrune::fennicrest
