#pragma once
#include "core/GameSlot.h"
#include "core/Symbol.h"

namespace com::ostrune::fennicrest {

// Protects every symbol of `deck` from being consumed while it is in play: the board asks it
// before each consumption and keeps the symbol when it objects.
class S2054 : public Symbol, public IConsumeDefender {
  public:
    struct C : SymbolConfig {
        int deck = 0;
        void Fields(ConfigFields& f) override { f.Int("deck", deck); }
    };

    void OnInit(int id, SymbolPrototype& p) override;
    bool IsForbidden(Symbol& s) override;
};

}  // namespace com::ostrune::fennicrest
