#pragma once
#include <vector>

#include "core/Symbol.h"
#include "symbols/OneRollPerSpin.h"

namespace com::ostrune::fennicrest {

// Pays for tile patterns on the board: the tiles of deck `win[3]` grouped by id pay `win[0]`,
// `win[1]` or `win[2]`; once per spin on its spawn chance it spawns a tile from `deck`.
class S1110 : public Symbol {
  public:
    struct C : SymbolConfig {
        int percent = 0;
        int deck = 0;
        std::vector<int> win;
        void Fields(ConfigFields& f) override {
            f.Int("percent", percent);
            f.Int("deck", deck);
            f.IntArray("win", win);
        }
    };

    // The tiles of one id on the board.
    struct MJ {
        int id = 0;
        int count = 0;
    };

    // Tiles needed before any pattern pays.
    static constexpr int HandSize = 14;

    SpawnRandomCmp* cp = nullptr;

    void OnInit(int id, SymbolPrototype& p) override { cp = AddComponent<SpawnRandomCmp>(); }
    void OnSpin() override;
    void OnSpinWish() override;

    // The pattern value of the board as it stands.
    int CheckWin() const;

  private:
    OneRollPerSpin _roll;
};

}  // namespace com::ostrune::fennicrest
