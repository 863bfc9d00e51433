#pragma once
#include "core/Symbol.h"

namespace com::ostrune::fennicrest {

// The empty mark: fills every cell that no owned mark holds.
// It has no rule of its own.
class S0001 : public Symbol {};

}  // namespace com::ostrune::fennicrest
