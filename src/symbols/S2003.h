#pragma once
#include "core/PlayScreens.h"
#include "core/Symbol.h"

namespace com::ostrune::fennicrest {

// Pays its product whenever an ordinary mark joins the board: picked, spawned or placed.
// Empty and lock marks do not count.
class S2003 : public Symbol {
  public:
    void OnSpawn(Symbol& s) override {
        if (s.IsMark() && s.DataID > 1000)
            PlayScreens::Current().Coin->CollectFromItem(InstID, Product());
    }
};

}  // namespace com::ostrune::fennicrest
