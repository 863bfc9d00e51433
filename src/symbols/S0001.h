#pragma once
#include "core/Symbol.h"

namespace com::ostrune::fennicrest {

// The empty mark: fills every cell that no owned mark holds.
// It has no rule of its own.
class S0001 : public Symbol {
  public:
    // Spins drop and refill dozens of these; they carry nothing, so they are reused.
    bool Reusable() const override { return true; }
};

}  // namespace com::ostrune::fennicrest
