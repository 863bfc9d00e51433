#pragma once
#include "core/Symbol.h"
#include "symbols/OneRollPerSpin.h"

namespace com::ostrune::fennicrest {

// Yields its product plus `add` for every other mark of its id (`extra` + `add` once there are
// `count` of them), and once per spin on its spawn chance spawns a mark from `deck`.
class S1070 : public Symbol {
  public:
    struct C : SymbolConfig {
        int percent = 0;
        int deck = 0;
        int add = 0;
        int count = 0;
        int extra = 0;
        void Fields(ConfigFields& f) override {
            f.Int("percent", percent);
            f.Int("deck", deck);
            f.Int("add", add);
            f.Int("count", count);
            f.Int("extra", extra);
        }
    };

    SpawnRandomCmp* cp = nullptr;

    void OnInit(int id, SymbolPrototype& p) override { cp = AddComponent<SpawnRandomCmp>(); }
    void OnSpin() override;
    void OnSpinWish() override;

  private:
    OneRollPerSpin _roll;
};

}  // namespace com::ostrune::fennicrest
