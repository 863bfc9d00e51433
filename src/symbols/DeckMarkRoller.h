#pragma once
#include <optional>
#include <vector>

#include "core/Symbol.h"
#include "symbols/OneRollPerSpin.h"

namespace com::ostrune::fennicrest {

// Yields its product and, once per spin on its spawn chance, makes a mark from `deck`; the
// subclass says how the mark comes in. Other symbols may change that chance and its weights.
class DeckMarkRoller : public Symbol {
  public:
    struct C : SymbolConfig {
        int percent = 0;
        int deck = 0;
        void Fields(ConfigFields& f) override {
            f.Int("percent", percent);
            f.Int("deck", deck);
        }
    };

    SpawnRandomCmp* cp = nullptr;

    void OnInit(int id, SymbolPrototype& p) override { cp = AddComponent<SpawnRandomCmp>(); }
    void OnSpin() override;
    void OnSpinWish() override;

  protected:
    virtual void MakeMarkWish(int target, const std::vector<int>& deck,
                              const std::optional<std::vector<double>>& weights) = 0;

  private:
    OneRollPerSpin _roll;
};

}  // namespace com::ostrune::fennicrest
