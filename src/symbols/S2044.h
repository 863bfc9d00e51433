#pragma once
#include "core/Symbol.h"

namespace com::ostrune::fennicrest {

// A piggy bank: every spin it yields its (negative) product and banks what that cost; when
// used it pays back `mult` times the banked amount.
class S2044 : public Symbol {
  public:
    struct C : SymbolConfig {
        double mult = 0;
        void Fields(ConfigFields& f) override { f.Double("mult", mult); }
    };

    int _amount = 0;

    void PersistFields(PersistFieldList& fields) override;
    void OnSpin() override;
    void OnUse() override;
};

}  // namespace com::ostrune::fennicrest
