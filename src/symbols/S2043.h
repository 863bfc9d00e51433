#pragma once
#include <algorithm>
#include <optional>

#include "core/GameDeck.h"
#include "core/Symbol.h"
#include "data/DeckTable.h"

namespace com::ostrune::fennicrest {

// Whenever a symbol of `deck` is consumed, spawns one from `spawndeck` in its place
// (a single-id deck spawns that id, a wider one draws a mark through the dealer).
class S2043 : public Symbol {
  public:
    struct C : SymbolConfig {
        int deck = 0;
        int spawndeck = 0;
        void Fields(ConfigFields& f) override {
            f.Int("deck", deck);
            f.Int("spawndeck", spawndeck);
        }
    };

    void OnConsumed(Symbol& s) override {
        const C* c = cc<C>();
        const auto& ids = DeckTable::Get(c->deck);
        if (std::ranges::find(ids, s.DataID) != ids.end())
            MakeSpawnWish(GameDeck::Instance().NewSymbolId(), DeckTable::Get(c->spawndeck),
                          std::nullopt);
    }
};

}  // namespace com::ostrune::fennicrest
