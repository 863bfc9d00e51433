#pragma once
#include "symbols/DeckMarkRoller.h"

namespace com::ostrune::fennicrest {

// Yields its product and, once per spin on its spawn chance, spawns a mark from `deck`.
// Other symbols may raise, add to or scale that chance and its rarity weights.
class S1008 : public DeckMarkRoller {
  protected:
    void MakeMarkWish(int target, const std::vector<int>& deck,
                      const std::optional<std::vector<double>>& weights) override;
};

}  // namespace com::ostrune::fennicrest
