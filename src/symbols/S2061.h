#pragma once
#include "core/Symbol.h"

namespace com::ostrune::fennicrest {

// When used, adds a clone of every mark in the board's list (sitting out, empty and lock marks
// included); the clones join from the next spin and never touch the supply.
class S2061 : public Symbol {
  public:
    void OnUse() override;
};

}  // namespace com::ostrune::fennicrest
