#pragma once
#include "core/Symbol.h"

namespace com::ostrune::fennicrest {

// Every `turn`-th turn, grants `token` remove tokens, but only to a player who still holds at
// least `threshold` of them.
class S2053 : public Symbol {
  public:
    struct C : SymbolConfig {
        int threshold = 0;
        int turn = 0;
        int token = 0;
        void Fields(ConfigFields& f) override {
            f.Int("threshold", threshold);
            f.Int("turn", turn);
            f.Int("token", token);
        }
    };

    int _turn = 0;

    void PersistFields(PersistFieldList& fields) override;
    void OnTurnBegin() override;
};

}  // namespace com::ostrune::fennicrest
