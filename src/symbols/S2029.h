#pragma once
#include "core/Symbol.h"

namespace com::ostrune::fennicrest {

// Every `turn`-th spin it is in play, the player gets `remove` remove tokens and `reroll`
// reroll tokens. Its spin count is kept with the run.
class S2029 : public Symbol {
  public:
    struct C : SymbolConfig {
        int turn = 0;
        int remove = 0;
        int reroll = 0;
        void Fields(ConfigFields& f) override {
            f.Int("turn", turn);
            f.Int("remove", remove);
            f.Int("reroll", reroll);
        }
    };

    int _turn = 0;

    void PersistFields(PersistFieldList& fields) override;
    void OnSpin() override;
};

}  // namespace com::ostrune::fennicrest
