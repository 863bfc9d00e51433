#pragma once
#include "symbols/PeriodicWidener.h"

namespace com::ostrune::fennicrest {

// Every `turn`-th turn, makes every mark on the board a neighbour of every symbol.
// It counts its turns and answers the board's neighbour queries while it is in play.
class S2060 : public PeriodicWidener {
  public:
    bool IsNeighbor(Symbol& s, int x0, int y0) override;
};

}  // namespace com::ostrune::fennicrest
