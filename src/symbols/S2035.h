#pragma once
#include "core/GameSlot.h"
#include "core/Symbol.h"

namespace com::ostrune::fennicrest {

// Scales the spawn chance of every mark on the board that has one by `mult`.
// The chances are reset at every turn begin, so the boost lasts one turn.
class S2035 : public Symbol {
  public:
    struct C : SymbolConfig {
        double mult = 0;
        void Fields(ConfigFields& f) override { f.Double("mult", mult); }
    };

    void OnSpin() override {
        const double mult = cc<C>()->mult;
        for (const auto& s : GameSlot::Instance().MarksInSlot())
            if (auto* spawn = s->GetComponent<SpawnRandomCmp>()) spawn->ScaleSpawnPercent(mult);
    }
};

}  // namespace com::ostrune::fennicrest
