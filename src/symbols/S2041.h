#pragma once
#include "core/GameSlot.h"
#include "core/Symbol.h"

namespace com::ostrune::fennicrest {

// Feeds its product to every empty mark on the board, so free cells earn coins.
// No configuration.
class S2041 : public Symbol {
  public:
    void OnSpinWish() override {
        for (const auto& s : GetSlotMarkByPrototype(GameSlot::EmptyID))
            MakeCoinAddWish(InstID, s->InstID, Product(), true);
    }
};

}  // namespace com::ostrune::fennicrest
